// The entry points of each kind of the work-zone file.
#include "foundation/workzone/zone.hpp"

namespace fravel::foundation {

Result<TextRecord> zone_get_pj(int after) {
    return zone_get_string(ZoneKind::PJ, after);
}

Result<int> zone_get_pj_f(int after, std::span<char> text) {
    return zone_get_code_f(after, code_of(ZoneKind::PJ), text);
}

Result<int> zone_put_pj(int place, std::string_view text) {
    return zone_put_string(ZoneKind::PJ, place, text);
}

Result<int> zone_put_pj_f(int place, std::string_view text) {
    return zone_put_pj(place, text);
}

WfError zone_del_pj(int record) {
    return zone_delete_kind(record, ZoneKind::PJ);
}

Result<TextRecord> zone_get_pg(int after) {
    return zone_get_string(ZoneKind::PG, after);
}

Result<int> zone_get_pg_f(int after, std::span<char> text) {
    return zone_get_code_f(after, code_of(ZoneKind::PG), text);
}

Result<int> zone_put_pg(int place, std::string_view text) {
    return zone_put_string(ZoneKind::PG, place, text);
}

Result<int> zone_put_pg_f(int place, std::string_view text) {
    return zone_put_pg(place, text);
}

WfError zone_del_pg(int record) {
    return zone_delete_kind(record, ZoneKind::PG);
}

Result<TextRecord> zone_get_cm(int after) {
    return zone_get_string(ZoneKind::CM, after);
}

Result<int> zone_get_cm_f(int after, std::span<char> text) {
    return zone_get_code_f(after, code_of(ZoneKind::CM), text);
}

Result<int> zone_put_cm(int place, std::string_view text) {
    return zone_put_string(ZoneKind::CM, place, text);
}

Result<int> zone_put_cm_f(int place, std::string_view text) {
    return zone_put_cm(place, text);
}

WfError zone_del_cm(int record) {
    return zone_delete_kind(record, ZoneKind::CM);
}

Result<TextRecord> zone_get_su(int after) {
    return zone_get_string(ZoneKind::SU, after);
}

Result<int> zone_get_su_f(int after, std::span<char> text) {
    return zone_get_code_f(after, code_of(ZoneKind::SU), text);
}

Result<int> zone_put_su(int place, std::string_view text) {
    return zone_put_string(ZoneKind::SU, place, text);
}

Result<int> zone_put_su_f(int place, std::string_view text) {
    return zone_put_su(place, text);
}

WfError zone_del_su(int record) {
    return zone_delete_kind(record, ZoneKind::SU);
}

Result<Record<std::int32_t>> zone_get_cn(int after) {
    return zone_get_int(ZoneKind::CN, after);
}

Result<int> zone_put_cn(int place, std::int32_t value) {
    return zone_put_int(ZoneKind::CN, place, value);
}

WfError zone_del_cn(int record) {
    return zone_delete_kind(record, ZoneKind::CN);
}

Result<Record<float>> zone_get_ec(int after) {
    return zone_get_real(ZoneKind::EC, after);
}

Result<int> zone_put_ec(int place, float value) {
    return zone_put_real(ZoneKind::EC, place, value);
}

WfError zone_del_ec(int record) {
    return zone_delete_kind(record, ZoneKind::EC);
}

Result<Record<std::int32_t>> zone_get_tb(int after) {
    return zone_get_int(ZoneKind::TB, after);
}

Result<int> zone_put_tb(int place, std::int32_t value) {
    return zone_put_int(ZoneKind::TB, place, value);
}

WfError zone_del_tb(int record) {
    return zone_delete_kind(record, ZoneKind::TB);
}

Result<TextRecord> zone_get_ge(int after) {
    return zone_get_string(ZoneKind::GE, after);
}

Result<int> zone_get_ge_f(int after, std::span<char> text) {
    return zone_get_code_f(after, code_of(ZoneKind::GE), text);
}

Result<int> zone_put_ge(int place, std::string_view text) {
    return zone_put_string(ZoneKind::GE, place, text);
}

Result<int> zone_put_ge_f(int place, std::string_view text) {
    return zone_put_ge(place, text);
}

WfError zone_del_ge(int record) {
    return zone_delete_kind(record, ZoneKind::GE);
}

Result<Record<IntegerPair>> zone_get_cb(int after) {
    return zone_get_2int(ZoneKind::CB, after);
}

Result<int> zone_put_cb(int place, IntegerPair value) {
    return zone_put_2int(ZoneKind::CB, place, value);
}

WfError zone_del_cb(int record) {
    return zone_delete_kind(record, ZoneKind::CB);
}

Result<Record<IntegerPair>> zone_get_re(int after) {
    return zone_get_2int(ZoneKind::RE, after);
}

Result<int> zone_put_re(int place, IntegerPair value) {
    return zone_put_2int(ZoneKind::RE, place, value);
}

WfError zone_del_re(int record) {
    return zone_delete_kind(record, ZoneKind::RE);
}

Result<Record<std::int32_t>> zone_get_ds(int after) {
    return zone_get_int(ZoneKind::DS, after);
}

Result<int> zone_put_ds(int place, std::int32_t value) {
    return zone_put_int(ZoneKind::DS, place, value);
}

WfError zone_del_ds(int record) {
    return zone_delete_kind(record, ZoneKind::DS);
}

Result<Record<std::int32_t>> zone_get_ch(int after) {
    return zone_get_int(ZoneKind::CH, after);
}

Result<int> zone_put_ch(int place, std::int32_t value) {
    return zone_put_int(ZoneKind::CH, place, value);
}

WfError zone_del_ch(int record) {
    return zone_delete_kind(record, ZoneKind::CH);
}

}  // namespace fravel::foundation
