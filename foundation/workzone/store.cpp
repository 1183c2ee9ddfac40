#include "foundation/workzone/store.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

#include "foundation/workzone/zone_record.hpp"
#include "platform/io/text.hpp"
#include "platform/os/console.hpp"

namespace fravel::foundation {
namespace {

constexpr int numbered_kinds = 100;

Result<TextRecord> get_from_file(Unit& file, int after, const Kind& kind) {
    if (after > file.header().record_count) return WF_READERR;
    const Result<int> number = find_kind(file, after, kind);
    if (!number) return number.error();

    Result<std::string> value = read_record(file, *number, kind);
    if (!value) return value.error();
    return TextRecord{*number, std::move(*value)};
}

/// The search for a record to reuse and the write share one lock, so nothing needs reserving.
Result<int> put_into_file(Unit& file, int place, const Kind& kind, std::string_view value) {
    if (place >= 0) return write_record(file, place, kind, value);

    const int first = -std::max(place, -std::numeric_limits<int>::max());
    const Result<int> slot = free_slot(file, first, kind, value);
    return slot ? write_record(file, *slot, kind, value) : slot;
}

Result<int> number_unless(WfError failure, int number) {
    if (failure != WF_OK) return failure;
    return number;
}

}  // namespace

RecordStore& RecordStore::create(const StoreRules& rules, void (*at_exit)()) {
    // Exit handlers run in reverse: the unit table must have registered its own first.
    static_cast<void>(fb_free_unit());
    std::atexit(at_exit);
    return *new RecordStore(rules);
}

int RecordStore::current_number_code() const {
    return kind_code_base + static_cast<int>(rules_.kinds.size()) + 1;
}

const Kind* RecordStore::named_kind(int code) const {
    if (code <= kind_code_base || code >= current_number_code()) return nullptr;
    return &rules_.kinds[code - kind_code_base - 1];
}

bool RecordStore::holds(int code, Payload payload) const {
    const Kind* const kind = named_kind(code);
    return payload == (kind != nullptr ? kind->payload : Payload::text);
}

/// The kind that a code names; a numbered one becomes the current number.
Result<Kind> RecordStore::address(int code) {
    if (code < 0) return WF_SYNTAX;
    if (const Kind* const kind = named_kind(code)) return *kind;
    if (code != current_number_code()) current_number_ = code % numbered_kinds;
    return numbered_kind(current_number_);
}

/// What a get, a put and a delete begin with.
Result<Kind> RecordStore::prepare(int toolpath, int code) {
    if (code == current_number_code() && !rules_.has_code_for_current_number) return WF_SYNTAX;
    if (const WfError followed = follow(toolpath); followed != WF_OK) return followed;
    return address(code);
}

/// In memory mode, exchanges the copy for that of the toolpath asked for.
WfError RecordStore::follow(int toolpath) {
    return copy_ && toolpath != copied_toolpath_ ? mem_enter(toolpath) : WF_OK;
}

Result<TextRecord> RecordStore::get(int toolpath, int after, int code) {
    const Result<Kind> kind = prepare(toolpath, code);
    if (!kind) return kind.error();
    if (copy_) return copy_->get(after, *kind);
    return file_.read(toolpath, [&](Unit& file) { return get_from_file(file, after, *kind); });
}

Result<int> RecordStore::get_into(int toolpath, int after, int code, std::span<char> field) {
    std::ranges::fill(field, ' ');
    const Result<TextRecord> record = get(toolpath, after, code);
    if (!record) return record.error();

    const bool is_text = holds(code, Payload::text);
    if (record->value.size() > field.size() && (copy_ || !is_text)) {
        if (is_text && rules_.announces_long_text) {
            platform::console_line(
                platform::format_text("(MemZone : WF_TOOLONG) nbcar = %d, chaine_len = %d",
                                      record->value.size(), field.size()));
        }
        return copy_ ? WF_TOOLONG : WF_TOOSMALL;
    }
    platform::fill_padded(field, record->value);
    return record->number;
}

Result<int> RecordStore::next(int toolpath, int after, int code) {
    if (const WfError followed = follow(toolpath); followed != WF_OK) return followed;
    const Result<Kind> kind = address(code);
    if (!kind) return kind.error();
    if (!copy_)
        return file_.read(toolpath, [&](Unit& file) { return find_kind(file, after, *kind); });

    const Result<TextRecord> record = copy_->get(after, *kind);
    if (!record) return record.error();
    return record->number;
}

Result<int> RecordStore::put(int toolpath, int place, int code, std::string_view value) {
    const Result<Kind> kind = prepare(toolpath, code);
    if (!kind) return kind.error();
    const Result<std::string_view> kept = kept_part(kind->payload, value);
    if (!kept) return kept.error();

    if (copy_) return code == kind_code_base ? WF_BADTYPE : copy_->put(place, *kind, *kept);
    return file_.change(toolpath, [&](Unit& file) {
        file_.touch();
        return put_into_file(file, place, *kind, *kept);
    });
}

Result<int> RecordStore::record_size(int toolpath, int record) {
    if (const WfError followed = follow(toolpath); followed != WF_OK) return followed;
    if (copy_) return copy_->record_size(record);
    return file_.read(toolpath, [&](Unit& file) -> Result<int> {
        const Result<ZoneRecord> found = inspect_record(file, record);
        if (!found) return found.error();
        return found->payload_size;
    });
}

Result<int> RecordStore::remove(int toolpath, int record, int code) {
    if (code == whole_file) return number_unless(remove_all(toolpath), record);

    const Result<Kind> kind = prepare(toolpath, code);
    if (!kind) return kind.error();
    if (copy_) return copy_->remove(record, *kind);
    return number_unless(
        file_.change(toolpath, [&](Unit& file) { return delete_kind(file, record, *kind); }),
        record);
}

WfError RecordStore::remove_all(int toolpath) {
    if (const WfError followed = follow(toolpath); followed != WF_OK) return followed;
    if (!copy_) return file_.remove(toolpath);
    copy_->drop();
    return WF_OK;
}

WfError RecordStore::truncate(int toolpath, int kept) {
    if (const WfError followed = follow(toolpath); followed != WF_OK) return followed;
    if (!copy_) return file_.change(toolpath, [&](Unit& file) { return delete_after(file, kept); });
    copy_->remove_after(kept);
    return WF_OK;
}

WfError RecordStore::mem_enter(int toolpath) {
    if (const WfError left = copy_ ? mem_leave() : WF_OK; left != WF_OK) return left;
    if (const WfError opened = file_.keep_open(toolpath); opened != WF_OK) return opened;

    const WfError loaded = mem_load(toolpath);
    if (loaded != WF_OK) static_cast<void>(file_.close());
    return loaded;
}

WfError RecordStore::mem_load(int toolpath) {
    Result<MemoryCopy> copy =
        file_.read(toolpath, [&](Unit& file) { return MemoryCopy::load(file, rules_.kinds); });
    if (!copy) return copy.error();

    copy_ = std::move(*copy);
    copied_toolpath_ = toolpath;
    current_number_ = 0;
    return WF_OK;
}

/// The copy goes back before the lock is released, so that nobody comes between.
WfError RecordStore::mem_leave() {
    const std::optional<MemoryCopy> copy = std::exchange(copy_, std::nullopt);
    const WfError written = copy && copy->is_changed() ? mem_flush(*copy) : WF_OK;
    const WfError closed = file_.close();
    return written != WF_OK ? written : closed;
}

WfError RecordStore::mem_flush(const MemoryCopy& copy) {
    const int toolpath = copied_toolpath_;
    if (const WfError opened = file_.keep_open(toolpath); opened != WF_OK) return opened;
    if (!copy.has_live_entry()) return file_.remove(toolpath);

    const WfError emptied = copy.continues_file() ? WF_OK : file_.remove(toolpath);
    if (emptied != WF_OK) return emptied;
    return file_.change(toolpath, [&](Unit& file) { return copy.write_back(file); });
}

WfError RecordStore::mem_discard() {
    return std::exchange(copy_, std::nullopt) ? WF_OK : WF_BADMODE;
}

void RecordStore::list() const {
    copy_.value_or(MemoryCopy()).list(rules_.naming(copied_toolpath_).records);
}

}  // namespace fravel::foundation
