/*
 * Reads records of text files by number, computing where a line begins from the length of the
 * first one. Opendf reduces the format to its conversion letters, checks them against the first
 * line and measures the record length; only then does it fill the unit. Readdf relies on both to
 * find a line and convert its fields. Failures print a message and come back as a status, and a
 * unit must be open before it can be read, measured or closed.
 */
#include "programs/holder/files/formfile.hpp"

#include <algorithm>
#include <limits>
#include <span>
#include <utility>

#include "platform/io/scanner.hpp"
#include "platform/io/text.hpp"
#include "platform/os/console.hpp"

namespace fravel::holder {
namespace {

constexpr std::size_t longest_line = 127;
constexpr std::string_view separators = " ,\t";
constexpr std::size_t none = std::string_view::npos;

template <class... Arguments>
FormStatus complain(FormStatus status, std::string_view pattern, const Arguments&... arguments) {
    platform::console_line(platform::format_text(pattern, arguments...));
    return status;
}

// The buffer shrinks to what was read. A failed read counts as 0 bytes, so callers see it like the
// end of the file.
std::string bytes_at(const platform::File& file, std::int64_t offset, std::size_t count) {
    std::string bytes(count, '\0');
    bytes.resize(file.read_at(offset, std::as_writable_bytes(std::span(bytes))).value_or(0));
    return bytes;
}

/// The line that begins at `offset`, with its line feed; empty when there is none.
std::string line_at(const platform::File& file, std::int64_t offset) {
    const std::string bytes = bytes_at(file, offset, longest_line);
    // With the line feed at index 4 this keeps 5 bytes. Without one, `min` turns `npos` into 127,
    // so that adding 1 cannot wrap to 0 and the whole buffer is kept.
    return bytes.substr(0, std::min(bytes.find('\n'), longest_line) + 1);
}

/// Where the second record begins: after the first line and all line ends that follow it.
std::optional<int> second_record_offset(const platform::File& file, std::size_t first_line_length) {
    const std::size_t line_ends =
        bytes_at(file, static_cast<std::int64_t>(first_line_length), longest_line)
            .find_first_not_of("\r\n");
    // Nothing but line ends follows, so there is no second record to measure by, and Opendf fails.
    if (line_ends == none) return std::nullopt;
    return static_cast<int>(first_line_length + line_ends);
}

std::string conversion_letters(std::string_view format) {
    std::string letters;
    for (std::size_t at = format.find('%'); at != none; at = format.find('%', at + 1)) {
        // Skips width and length modifiers, so "%5d %lf %s" gives "dfs". A format that breaks off
        // after "%" gives "?", which `convert` never accepts; "%%" takes no field and adds no
        // letter.
        at = format.find_first_not_of("0123456789hlL", at + 1);
        if (at == none) return letters + '?';
        if (format[at] != '%') letters += format[at];
    }
    return letters;
}

std::vector<std::string_view> fields_of(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = line.find_first_not_of(separators);
    while (start != none) {
        const std::size_t end = line.find_first_of(separators, start);
        // For the last field `end` is `npos`; `substr` then stops at the end of the line, and the
        // next search ends the loop. The views point into `line`, which must outlive them.
        fields.push_back(line.substr(start, end - start));
        start = line.find_first_not_of(separators, end);
    }
    return fields;
}

std::optional<FormValue> convert(std::string_view field, char letter) {
    const auto is_one_of = [letter](std::string_view set) { return set.find(letter) != none; };
    if (is_one_of("diu")) return platform::Scanner(field).integer();
    if (is_one_of("efgEG")) return platform::Scanner(field).real();
    const std::string_view word = platform::trim(field);
    if (letter == 's' && !word.empty()) return std::string(word);
    return std::nullopt;
}

std::vector<FormValue> convert_line(std::string_view line, std::string_view conversions) {
    const std::vector<std::string_view> fields = fields_of(line);
    std::vector<FormValue> values;
    for (std::size_t i = 0; i < std::min(fields.size(), conversions.size()); ++i) {
        std::optional<FormValue> value = convert(fields[i], conversions[i]);
        // Stopping here keeps value i paired with conversion i. Readdf still reports DF_OK, so its
        // caller has to look at the number of values.
        if (!value) break;
        values.push_back(std::move(*value));
    }
    return values;
}

}  // namespace

int FormFiles::Unitdf() const {
    // Nothing is reserved: until Opendf succeeds, the next call returns the same unit.
    for (int unit = 0; unit < unit_count; ++unit) {
        if (!units_[unit]) return unit;
    }
    return -1;
}

FormStatus FormFiles::Opendf(int unit, std::string_view name, std::string_view format) {
    if (unit < 0 || unit >= unit_count) {
        return complain(DF_BADUNIT, "Opendf: invalid logical unit %d", unit);
    }
    if (units_[unit]) return complain(DF_BUSY, "Opendf: logical unit %d is busy", unit);
    std::optional<platform::File> file = platform::File::open(name, platform::Access::read);
    if (!file) return complain(DF_NOFILE, "Opendf: problem openning %s", name);

    const std::string line = line_at(*file, 0);
    std::string conversions = conversion_letters(format);
    // An empty line is left to the check below, so that it is reported as a read error and not as
    // a bad format.
    if (!line.empty() && fields_of(line).size() != conversions.size()) {
        return complain(DF_BADFORMAT, "Opendf: error reading file %s, can't read %s in %s", name,
                        format, line);
    }
    const std::optional<int> record_length = second_record_offset(*file, line.size());
    if (line.empty() || !record_length) {
        return complain(DF_READERR, "Opendf: file %s read error", name);
    }
    units_[unit] = Unit{std::move(*file), std::move(conversions), *record_length};
    return DF_OK;
}

FormStatus FormFiles::Closedf(int unit) {
    const FormStatus status = check_open(unit, "Closedf", "");
    if (status == DF_OK) units_[unit].reset();
    return status;
}

int FormFiles::Rlendf(int unit) const {
    const FormStatus status = check_open(unit, "Rlendf", ":");
    return status == DF_OK ? units_[unit]->record_length : status;
}

FormRecord FormFiles::Readdf(int unit, std::int64_t record) {
    if (const FormStatus status = check_open(unit, "Readdf", ""); status != DF_OK) return {status};
    Unit& open = *units_[unit];
    // Keeps the product below from overflowing. The record length is at least 1, because Opendf
    // refuses an empty first line.
    if (record < 1 || record > std::numeric_limits<std::int64_t>::max() / open.record_length) {
        return {complain(DF_NOACCESS, "Readdf: Cannot acces record #%d on unit #%d", record, unit)};
    }

    // Reading in sequence goes on where the last line really ended. With a record length of 8 and
    // a first line of 8 bytes, record 3 lies at 16 when asked for out of turn; after a second line
    // of 10 bytes it is read at 18.
    const std::int64_t offset =
        record == open.next_record ? open.next_offset : (record - 1) * open.record_length;
    const std::string line = line_at(open.file, offset);
    // Also the case past the end of the file. The position for reading in sequence stays as it
    // was.
    if (line.empty()) {
        return {complain(DF_READERR, "Readdf: Cannot read record #%d on unit #%d", record, unit)};
    }
    open.next_record = record + 1;
    open.next_offset = offset + static_cast<std::int64_t>(line.size());
    return {DF_OK, convert_line(line, open.conversions)};
}

FormStatus FormFiles::check_open(int unit, std::string_view operation,
                                 std::string_view before_number) const {
    // The range comes first, since the number is used as an index right after.
    if (unit < 0 || unit >= unit_count) {
        return complain(DF_BADUNIT, "%s: invalid logical unit%s %d", operation, before_number,
                        unit);
    }
    if (!units_[unit]) return complain(DF_NOTOPEN, "%s: Unit %d is not opened", operation, unit);
    return DF_OK;
}

}  // namespace fravel::holder
