#include "foundation/workzone/journal.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "foundation/names/crenom.hpp"
#include "foundation/workzone/store.hpp"

namespace fravel::foundation {
namespace {

/// In the order of `JournalKind`.
constexpr std::array journal_kinds{
    Kind{{'P', 'P'}, Payload::point, Reuse::own_kind},
    Kind{{'I', 'P'}, Payload::text},
    Kind{{'E', 'R'}, Payload::text},
    Kind{{'C', 'O'}, Payload::pair, Reuse::own_kind},
    Kind{{'C', 'S'}, Payload::pair, Reuse::own_kind},
    Kind{{'C', 'R'}, Payload::pair, Reuse::own_kind},
};

/// The lock's name shows the plain number, without a dot before the variant.
SharedFileNames jrn_make_names(int toolpath) {
    return {crenom_file(toolpath, ".inf"), "outil" + std::to_string(toolpath) + ".lck"};
}

RecordStore& store() {
    static RecordStore& of_process =
        RecordStore::create({.kinds = journal_kinds, .naming = jrn_make_names}, jrn_atexit);
    return of_process;
}

}  // namespace

Result<Record<JournalPoint>> jrn_get_pp(int toolpath, int after) {
    return store().get_as<JournalPoint>(toolpath, after, code_of(JournalKind::PP));
}

Result<int> jrn_put_pp(int toolpath, int place, JournalPoint value) {
    return store().put_as(toolpath, place, code_of(JournalKind::PP), value);
}

WfError jrn_del_pp(int toolpath, int record) {
    return jrn_delete_kind(toolpath, record, JournalKind::PP);
}

Result<TextRecord> jrn_get_ip(int toolpath, int after) {
    return store().get(toolpath, after, code_of(JournalKind::IP));
}

Result<int> jrn_get_ip_f(int toolpath, int after, std::span<char> text) {
    return store().get_into(toolpath, after, code_of(JournalKind::IP), text);
}

Result<int> jrn_put_ip(int toolpath, int place, std::string_view text) {
    return store().put(toolpath, place, code_of(JournalKind::IP), text);
}

Result<int> jrn_put_ip_f(int toolpath, int place, std::string_view text) {
    return jrn_put_ip(toolpath, place, text);
}

WfError jrn_del_ip(int toolpath, int record) {
    return jrn_delete_kind(toolpath, record, JournalKind::IP);
}

Result<TextRecord> jrn_get_er(int toolpath, int after) {
    return store().get(toolpath, after, code_of(JournalKind::ER));
}

Result<int> jrn_get_er_f(int toolpath, int after, std::span<char> text) {
    return store().get_into(toolpath, after, code_of(JournalKind::ER), text);
}

Result<int> jrn_put_er(int toolpath, int place, std::string_view text) {
    return store().put(toolpath, place, code_of(JournalKind::ER), text);
}

Result<int> jrn_put_er_f(int toolpath, int place, std::string_view text) {
    return jrn_put_er(toolpath, place, text);
}

WfError jrn_del_er(int toolpath, int record) {
    return jrn_delete_kind(toolpath, record, JournalKind::ER);
}

Result<Record<IntegerPair>> jrn_get_co(int toolpath, int after) {
    return store().get_as<IntegerPair>(toolpath, after, code_of(JournalKind::CO));
}

Result<int> jrn_put_co(int toolpath, int place, IntegerPair value) {
    return store().put_as(toolpath, place, code_of(JournalKind::CO), value);
}

WfError jrn_del_co(int toolpath, int record) {
    return jrn_delete_kind(toolpath, record, JournalKind::CO);
}

Result<Record<IntegerPair>> jrn_get_cs(int toolpath, int after) {
    return store().get_as<IntegerPair>(toolpath, after, code_of(JournalKind::CS));
}

Result<int> jrn_put_cs(int toolpath, int place, IntegerPair value) {
    return store().put_as(toolpath, place, code_of(JournalKind::CS), value);
}

WfError jrn_del_cs(int toolpath, int record) {
    return jrn_delete_kind(toolpath, record, JournalKind::CS);
}

Result<Record<IntegerPair>> jrn_get_cr(int toolpath, int after) {
    return store().get_as<IntegerPair>(toolpath, after, code_of(JournalKind::CR));
}

Result<int> jrn_put_cr(int toolpath, int place, IntegerPair value) {
    return store().put_as(toolpath, place, code_of(JournalKind::CR), value);
}

WfError jrn_del_cr(int toolpath, int record) {
    return jrn_delete_kind(toolpath, record, JournalKind::CR);
}

WfError jrn_delete_kind(int toolpath, int record, JournalKind kind) {
    return jrn_del_code(toolpath, record, code_of(kind));
}

WfError jrn_truncate(int toolpath, int kept) {
    return store().truncate(toolpath, kept);
}

WfError jrn_delete_file(int toolpath) {
    return jrn_del_code(toolpath, every_record, whole_file);
}

Result<TextRecord> jrn_get_code(int toolpath, int after, int code) {
    return store().get(toolpath, after, code);
}

Result<int> jrn_get_code_f(int toolpath, int after, int code, std::span<char> value) {
    return store().get_into(toolpath, after, code, value);
}

Result<int> jrn_put_code(int toolpath, int place, int code, std::string_view value) {
    return store().put(toolpath, place, code, value);
}

Result<int> jrn_put_code_f(int toolpath, int place, int code, std::string_view value) {
    return jrn_put_code(toolpath, place, code, value);
}

WfError jrn_del_code(int toolpath, int record, int code) {
    return store().remove(toolpath, record, code).error();
}

Result<int> jrn_next_code(int toolpath, int after, int code) {
    return store().next(toolpath, after, code);
}

Result<int> jrn_record_size(int toolpath, int record) {
    return store().record_size(toolpath, record);
}

WfError jrn_open(int toolpath) {
    return store().file().keep_open(toolpath);
}

WfError jrn_open_f(int toolpath) {
    return jrn_open(toolpath);
}

WfError jrn_close() {
    return store().file().close();
}

WfError jrn_close_f() {
    return jrn_close();
}

void jrn_cleanup() {
    static_cast<void>(jrn_close());
}

void jrn_atexit() {
    jrn_cleanup();
}

WfError jrn_mem_enter(int toolpath) {
    return store().mem_enter(toolpath);
}

WfError jrn_mem_leave() {
    return store().mem_leave();
}

WfError jrn_mem_discard() {
    return store().mem_discard();
}

Result<TextRecord> jrn_mem_get(int after, int code) {
    if (!store().in_memory_mode()) return WF_BADMODE;
    return jrn_get_code(store().copied_toolpath(), after, code);
}

Result<int> jrn_mem_get_f(int after, int code, std::span<char> value) {
    if (store().in_memory_mode())
        return jrn_get_code_f(store().copied_toolpath(), after, code, value);
    std::ranges::fill(value, ' ');
    return WF_BADMODE;
}

Result<int> jrn_mem_put(int toolpath, int place, int code, std::string_view value) {
    if (!store().in_memory_mode()) return WF_BADMODE;
    return jrn_put_code(toolpath, place, code, value);
}

Result<int> jrn_mem_del(int toolpath, int record, int code) {
    if (!store().in_memory_mode()) return WF_BADMODE;
    return store().remove(toolpath, record, code);
}

void jrn_list() {
    store().list();
}

WfError jrn_lock(int toolpath) {
    return store().file().lock(toolpath);
}

void jrn_unlock(int toolpath) {
    store().file().held_locks().unlock(toolpath);
}

std::size_t jrn_lock_slot(int toolpath) {
    return store().file().held_locks().slot_of(toolpath).value_or(0);
}

}  // namespace fravel::foundation
