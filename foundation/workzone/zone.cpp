#include "foundation/workzone/zone.hpp"

#include <algorithm>
#include <array>

#include "foundation/workzone/store.hpp"

namespace fravel::foundation {
namespace {

/// In the order of `ZoneKind`.
constexpr std::array zone_kinds{
    Kind{{'P', 'J'}, Payload::text},    Kind{{'P', 'G'}, Payload::text},
    Kind{{'C', 'M'}, Payload::text},    Kind{{'S', 'U'}, Payload::text},
    Kind{{'C', 'N'}, Payload::integer}, Kind{{'E', 'C'}, Payload::real},
    Kind{{'T', 'B'}, Payload::integer}, Kind{{'G', 'E'}, Payload::text},
    Kind{{'C', 'B'}, Payload::pair},    Kind{{'R', 'E'}, Payload::pair},
    Kind{{'D', 'S'}, Payload::integer}, Kind{{'C', 'H'}, Payload::integer},
};

/// There is one such file, whatever the toolpath.
constexpr int no_toolpath = 0;

SharedFileNames zone_make_names(int /*toolpath*/) {
    return {"zone.inf", "zone.lck"};
}

RecordStore& store() {
    static RecordStore& of_process = RecordStore::create({.kinds = zone_kinds,
                                                          .naming = zone_make_names,
                                                          .has_code_for_current_number = true,
                                                          .announces_long_text = true},
                                                         zone_atexit);
    return of_process;
}

}  // namespace

Result<TextRecord> zone_get_string(ZoneKind kind, int after) {
    return store().get_as<std::string>(no_toolpath, after, code_of(kind));
}

Result<int> zone_put_string(ZoneKind kind, int place, std::string_view value) {
    return store().put_as(no_toolpath, place, code_of(kind), value);
}

Result<Record<std::int32_t>> zone_get_int(ZoneKind kind, int after) {
    return store().get_as<std::int32_t>(no_toolpath, after, code_of(kind));
}

Result<int> zone_put_int(ZoneKind kind, int place, std::int32_t value) {
    return store().put_as(no_toolpath, place, code_of(kind), value);
}

Result<Record<float>> zone_get_real(ZoneKind kind, int after) {
    return store().get_as<float>(no_toolpath, after, code_of(kind));
}

Result<int> zone_put_real(ZoneKind kind, int place, float value) {
    return store().put_as(no_toolpath, place, code_of(kind), value);
}

Result<Record<IntegerPair>> zone_get_2int(ZoneKind kind, int after) {
    return store().get_as<IntegerPair>(no_toolpath, after, code_of(kind));
}

Result<int> zone_put_2int(ZoneKind kind, int place, IntegerPair value) {
    return store().put_as(no_toolpath, place, code_of(kind), value);
}

WfError zone_delete_kind(int record, ZoneKind kind) {
    return zone_del_code(record, code_of(kind));
}

Result<TextRecord> zone_get_code(int after, int code) {
    return store().get(no_toolpath, after, code);
}

Result<int> zone_get_code_f(int after, int code, std::span<char> value) {
    return store().get_into(no_toolpath, after, code, value);
}

Result<int> zone_put_code(int place, int code, std::string_view value) {
    return store().put(no_toolpath, place, code, value);
}

Result<int> zone_put_code_f(int place, int code, std::string_view value) {
    return zone_put_code(place, code, value);
}

WfError zone_del_code(int record, int code) {
    return store().remove(no_toolpath, record, code).error();
}

Result<int> zone_next_code(int after, int code) {
    return store().next(no_toolpath, after, code);
}

Result<int> zone_record_size(int record) {
    return store().record_size(no_toolpath, record);
}

WfError zone_open() {
    return store().file().keep_open(no_toolpath);
}

WfError zone_open_f() {
    return zone_open();
}

WfError zone_close() {
    return store().file().close();
}

WfError zone_close_f() {
    return zone_close();
}

void zone_cleanup() {
    static_cast<void>(zone_close());
}

void zone_atexit() {
    zone_cleanup();
}

WfError zone_mem_enter() {
    return store().mem_enter(no_toolpath);
}

WfError zone_mem_leave() {
    return store().mem_leave();
}

WfError zone_mem_discard() {
    return store().mem_discard();
}

Result<TextRecord> zone_mem_get(int after, int code) {
    if (!store().in_memory_mode()) return WF_BADMODE;
    return zone_get_code(after, code);
}

Result<int> zone_mem_get_f(int after, int code, std::span<char> value) {
    if (store().in_memory_mode()) return zone_get_code_f(after, code, value);
    std::ranges::fill(value, ' ');
    return WF_BADMODE;
}

Result<int> zone_mem_put(int place, int code, std::string_view value) {
    if (!store().in_memory_mode()) return WF_BADMODE;
    return zone_put_code(place, code, value);
}

Result<int> zone_mem_del(int record, int code) {
    if (!store().in_memory_mode()) return WF_BADMODE;
    return store().remove(no_toolpath, record, code);
}

void zone_list() {
    store().list();
}

}  // namespace fravel::foundation
