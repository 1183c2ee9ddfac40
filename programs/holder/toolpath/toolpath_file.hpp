// Toolpath files: a header line, then one line for each cutter location.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/space/vec.hpp"
#include "platform/io/text_file.hpp"

namespace fravel::holder {

/// The code of a location whose arriving move is not to be cut.
inline constexpr int break_code = -1005;

/// Only the swap flag has a meaning here; the rest is carried into every file written.
struct ToolpathHeader {
    double value = 0;
    int swap = 0;  ///< Other than 0: the location lines give y before x.
    int first_integer = 0;
    int second_integer = 0;
};

/// What a location line holds.
struct Location {
    Vec3d position;
    int code = 0;

    /// Whether the line only marks a place in the file.
    [[nodiscard]] bool is_marker() const;
};

/// A place on the path at which the holder is tested.
struct Point {
    Vec3 position;
    int code = 0;              ///< Of the location that the move leads to.
    bool interpolated = true;  ///< False for a location of the file.
};

/// Thrown for a line that holds no header or location where there must be one.
struct UnreadableLine {
    std::string file;
    std::int64_t number = 0;
};

/// The four values of a header line.
[[nodiscard]] std::optional<ToolpathHeader> read_header(std::string_view line);

/// The location on a line that gives x first, or y first. Nothing when a value is missing or
/// absurd.
[[nodiscard]] std::optional<Location> read_location_xy(std::string_view line);
[[nodiscard]] std::optional<Location> read_location_yx(std::string_view line);

/// Reads a toolpath file to its very end, or throws `UnreadableLine`: no location is passed over.
class ToolpathReader {
public:
    /// Reads the header of a file that was just opened.
    explicit ToolpathReader(platform::TextReader file);

    [[nodiscard]] const ToolpathHeader& header() const { return header_; }

    /// The next location or marker, in double precision; nothing when only blank lines are left.
    [[nodiscard]] std::optional<Location> read_location_d();

private:
    platform::TextReader file_;
    ToolpathHeader header_;
};

/// Writes the header line. Like every line written it is 36 characters long, with a blank before
/// each value but the first; a value that cannot have both throws `platform::IoError`.
void write_header(platform::TextWriter& file, const ToolpathHeader& header);

/// Writes a location line from double-precision values: three decimals, or fewer for a value that
/// would touch the one before it.
void write_location_d(platform::TextWriter& file, const Location& location);

/// Writes the Point as a location with that code, even an interpolated one.
void write_location(platform::TextWriter& file, const Point& point, int code);

/// As `write_location`, unless the Point is interpolated. Returns whether it wrote.
bool write_point(platform::TextWriter& file, const Point& point, int code);

/// The number of location lines, judged by the file's size: exact when all lines are equally long.
[[nodiscard]] std::int64_t count_locations(std::string_view name);

}  // namespace fravel::holder
