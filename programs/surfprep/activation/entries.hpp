// The activation list: the files that the work zone wants read, as `SU` records of zone.inf. An
// entry is the words "state file factor level", and any others that its writer added.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fravel::surfprep {

/// What a file holds, in the order of reading: 1, 3, 2, 4. A record may have any other number.
enum class EntryState {
    any = 0,  ///< For a search.
    surfaces = 1,
    limit_curves = 2,
    shown_surfaces = 3,  ///< Shown, but not machined.
    late_limit_curves = 4,
};

enum class EntryLevel { waiting = 1, read = 2, being_read = 3 };

struct ActivationEntry {
    int number = 0;  ///< Its record; 0 while it has none.
    EntryState state = EntryState::surfaces;
    std::string file;  ///< May hold variables and path lists.
    float factor = 0;  ///< Added to the value of every entity of the file.
    EntryLevel level = EntryLevel::waiting;
    std::string rest;  ///< Words 5 to 10.
};

/// The entry that a text holds, if any. A factor or level that is no number counts as 0.
[[nodiscard]] std::optional<ActivationEntry> parse_entry(std::string_view text);

[[nodiscard]] bool fits_a_record(std::string_view text);

/// What a text that holds an entry lacks to be read as it was meant, if anything: numbers for its
/// factor and level, or a record with room for it, as it stands and once it is rewritten. Nothing
/// for a text that holds no entry.
[[nodiscard]] std::optional<std::string_view> entry_fault(std::string_view text);

/// The text in which an entry is written.
[[nodiscard]] std::string entry_text(const ActivationEntry& entry);

/// Appends a record with the text as it stands and returns its number; throws `platform::IoError`
/// when it cannot. So do the operations below.
int append_entry_text(std::string_view text);

/// Writes an entry in its record, or appends one that has none. An entry that outgrows its record
/// moves to the end of the list. Returns the record that holds it.
int ecactv(const ActivationEntry& entry);

/// `ecactv` with that state.
int ecactn(EntryState state, ActivationEntry entry);
int ecact1(const ActivationEntry& entry);
int ecact2(const ActivationEntry& entry);
int ecact3(const ActivationEntry& entry);
int ecact4(const ActivationEntry& entry);

/// The first entry of a state after that record; 0 for the whole list.
[[nodiscard]] std::optional<ActivationEntry> liactv(int after, EntryState state);

/// `liactv` of any state, and of the states 1 to 4.
[[nodiscard]] std::optional<ActivationEntry> liact0(int after);
[[nodiscard]] std::optional<ActivationEntry> liact1(int after);
[[nodiscard]] std::optional<ActivationEntry> liact2(int after);
[[nodiscard]] std::optional<ActivationEntry> liact3(int after);
[[nodiscard]] std::optional<ActivationEntry> liact4(int after);

}  // namespace fravel::surfprep
