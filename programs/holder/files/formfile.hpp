// Access by record number to text files whose lines all have the same length.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/os/file.hpp"

namespace fravel::holder {

/// The outcome of an operation on a unit. Each failure also prints its message.
enum FormStatus : int {
    DF_OK = 0,
    DF_BUSY = -1,       ///< The unit is already open.
    DF_NOFILE = -2,     ///< The file cannot be opened.
    DF_BADFORMAT = -3,  ///< The first line has not one field for each conversion.
    DF_BADUNIT = -4,    ///< The number names no unit.
    DF_NOTOPEN = -5,    ///< The unit is not open.
    DF_NOACCESS = -6,   ///< No record has this number.
    DF_READERR = -7,    ///< The line cannot be read.
};

/// What "%d", "%f" or "%s" yields.
using FormValue = std::variant<int, double, std::string>;

struct [[nodiscard]] FormRecord {
    FormStatus status = DF_OK;
    std::vector<FormValue> values;  ///< One for each conversion, up to the first that failed.
};

/// Ten units, numbered from 0, each of which holds an open file and the format of its lines.
class FormFiles {
public:
    /// The lowest unit that is not open; -1 when there is none.
    [[nodiscard]] int Unitdf() const;

    /// Opens the file, whose lines follow the `scanf` format, and measures its first line. After a
    /// failure the unit is free again.
    [[nodiscard]] FormStatus Opendf(int unit, std::string_view name, std::string_view format);

    /// Closes the unit's file.
    [[nodiscard]] FormStatus Closedf(int unit);

    /// The bytes in a record, line end included; or a negative `FormStatus`.
    [[nodiscard]] int Rlendf(int unit) const;

    /// Reads a record, numbered from 1, by the unit's format.
    FormRecord Readdf(int unit, std::int64_t record);

private:
    struct Unit {
        platform::File file;
        std::string conversions;  ///< The letter of each conversion of the format.
        int record_length = 0;
        std::int64_t next_record = 1;
        std::int64_t next_offset = 0;
    };

    static constexpr int unit_count = 10;

    [[nodiscard]] FormStatus check_open(int unit, std::string_view operation,
                                        std::string_view before_number) const;

    std::array<std::optional<Unit>, unit_count> units_;
};

}  // namespace fravel::holder
