/*
 * Holds the records of a file as a vector, so that a batch of gets, puts and deletes runs without
 * touching the file. `load` reads every record, the accesses change entries and mark them, and
 * `write_back` carries just the marked ones to the file. Entries are never taken out one by one,
 * only marked as deleted, because an entry's index fixes its record number; `drop` alone clears
 * them all.
 */
#include "foundation/workzone/memory_copy.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "foundation/workzone/zone_record.hpp"
#include "platform/io/text.hpp"
#include "platform/os/console.hpp"

namespace fravel::foundation {
namespace {

using platform::format_text;

/// A live record of a kind that the table does not know is no use here, but must not be lost.
Result<MemEntry> load_entry(Unit& file, int number, std::span<const Kind> kinds) {
    const Result<ZoneRecord> record = inspect_record(file, number);
    if (!record) return record.error();

    // A record that bears the placeholder letters of a default `Kind` counts as deleted, even if
    // the file calls it live.
    MemEntry entry{.size = record->payload_size,
                   .live = record->is_live() && record->letters != Kind{}.letters};
    const std::optional<Kind> kind = kind_of(kinds, record->letters);
    // An unknown kind stays live with the default `Kind` and no value. As it is not marked as
    // changed, `write_back` leaves the record in the file alone.
    if (!entry.live || !kind) return entry;

    Result<std::string> value = read_record(file, number, *kind);
    if (!value) return value.error();
    entry.kind = *kind;
    entry.value = std::move(*value);
    return entry;
}

// Kind, value and size stay, since `write_back` and later puts still need them.
void erase(MemEntry& entry) {
    entry.live = false;
    entry.changed = true;
}

std::string shown_value(Payload payload, std::string_view value) {
    switch (payload) {
        case Payload::integer: return format_text("%d", from_bytes<std::int32_t>(value));
        case Payload::real: return format_text("%.4f", from_bytes<float>(value));
        case Payload::pair: {
            const auto pair = from_bytes<IntegerPair>(value);
            return format_text("%d %d", pair.first, pair.second);
        }
        case Payload::point: {
            const auto point = from_bytes<JournalPoint>(value);
            return format_text("type %d, X = %.4f, Y = %.4f, Zmax = %.4f, Zmin = %.4f", point.type,
                               point.x, point.y, point.z_max, point.z_min);
        }
        default: return std::string(without_padding(payload, value));
    }
}

std::string shown_entry(const MemEntry& entry) {
    if (!entry.live)
        return entry.size > 0 ? format_text(" --  : (%d bytes)", entry.size) : " --  : -";

    const std::string_view letters(entry.kind.letters.data(), entry.kind.letters.size());
    // A live entry with the default kind is one that `load_entry` did not know, so there is no
    // value to show.
    if (entry.kind == Kind{}) return format_text("'%s' (%d)", letters, kind_code_base);
    return format_text("'%s' : %s", letters, shown_value(entry.kind.payload, entry.value));
}

}  // namespace

Result<MemoryCopy> MemoryCopy::load(Unit& file, std::span<const Kind> kinds) {
    MemoryCopy copy;
    copy.loaded_count_ = file.header().record_count;
    while (copy.size() < copy.loaded_count_) {
        Result<MemEntry> entry = load_entry(file, copy.size() + 1, kinds);
        // One unreadable record fails the whole load; a partial copy would give wrong numbers to
        // what is appended later.
        if (!entry) return entry.error();
        copy.entries_.push_back(std::move(*entry));
    }
    return copy;
}

Result<TextRecord> MemoryCopy::get(int after, const Kind& kind) const {
    // Record n lies at index n - 1, so starting at index `after` skips that record itself: after
    // 2, the search begins with record 3. A negative number starts at the front.
    for (int i = std::max(after, 0); i < size(); ++i) {
        const MemEntry& entry = entries_[i];
        if (!entry.live || entry.kind != kind) continue;
        return TextRecord{i + 1, std::string(without_padding(kind.payload, entry.value))};
    }
    return WF_NOTFOUND;
}

Result<int> MemoryCopy::put(int place, const Kind& kind, std::string_view value) {
    const int needed = payload_size(kind.payload, value);
    // Place -1 skips no fitting entry and -3 skips two. When too few fit, the result is
    // `append_record` and the next test appends.
    if (place < 0) place = deleted_entry_with_room(needed, -(place + 1));
    if (place == append_record || place > size()) {
        entries_.push_back({.size = needed});
        place = size();
    }
    MemEntry& entry = entries_[place - 1];
    // An entry never grows, as its record in the file has a fixed room. A new entry was given just
    // the size needed and always passes.
    if (entry.size < needed) return WF_TOOSMALL;

    entry = {
        .kind = kind, .value = std::string(value), .size = needed, .live = true, .changed = true};
    changed_ = true;
    return place;
}

int MemoryCopy::deleted_entry_with_room(int wanted, int skipped) const {
    for (int i = 0; i < size(); ++i) {
        // The order of the tests matters: `skipped` goes down only for deleted entries with enough
        // room. With deleted sizes 81, 161 and 161, a wish for 161 that skips one finds the third.
        if (!entries_[i].live && entries_[i].size >= wanted && skipped-- == 0) return i + 1;
    }
    return append_record;
}

Result<int> MemoryCopy::remove(int record, const Kind& kind) {
    if (record < 0 || record > size()) return WF_READERR;
    if (record == every_record) {
        for (MemEntry& entry : entries_) {
            if (entry.live && entry.kind == kind) erase(entry);
        }
    } else {
        MemEntry& entry = entries_[record - 1];
        // Comes before the test of the kind, because a deleted entry keeps its old kind, and
        // deleting it again is no error.
        if (!entry.live) return 0;
        if (entry.kind != kind) return WF_BADTYPE;
        erase(entry);
    }
    changed_ = true;
    return record;
}

void MemoryCopy::remove_after(int kept) {
    // Keeps records 1 to `kept`; a negative number deletes nothing. With 0 every entry is deleted,
    // yet the numbers stay in use, unlike after `drop`.
    for (int i = kept; i >= 0 && i < size(); ++i) {
        erase(entries_[i]);
        changed_ = true;
    }
}

void MemoryCopy::drop() {
    entries_.clear();
    // With no loaded records left, `write_back` appends every entry, which gives the right numbers
    // only in an empty file.
    loaded_count_ = 0;
    changed_ = true;
    dropped_ = true;
}

Result<int> MemoryCopy::record_size(int record) const {
    // Zero and negative numbers mean the first record. Deleted entries have a size too.
    record = std::max(record, 1);
    if (record > size()) return WF_NOTFOUND;
    return entries_[record - 1].size;
}

bool MemoryCopy::has_live_entry() const {
    return std::ranges::any_of(entries_, &MemEntry::live);
}

WfError MemoryCopy::write_back(Unit& file) const {
    for (int i = 0; i < size(); ++i) {
        const MemEntry& entry = entries_[i];
        if (!entry.changed) continue;

        // After a load of 5 records, index 4 rewrites record 5 and index 5 is appended as record
        // 6. The marks are not cleared, so a second call would append the new entries again.
        const int place = i < loaded_count_ ? i + 1 : append_record;
        const RecordState state = entry.live ? RecordState::live : RecordState::deleted;
        // An entry both added and deleted here is still written, as a deleted record; without it
        // the later ones would move down by one number.
        const WfError written =
            entry.live || place == append_record
                ? write_record(file, place, entry.kind, entry.value, state).error()
                : mark_deleted(file, place);
        if (written != WF_OK) return written;
    }
    return WF_OK;
}

void MemoryCopy::list(std::string_view file_name) const {
    platform::console_write(format_text("\n%s : %d records\n\n", file_name, size()));
    for (int i = 0; i < size(); ++i) {
        platform::console_line(format_text("[%3d] %s", i + 1, shown_entry(entries_[i])));
    }
}

}  // namespace fravel::foundation
