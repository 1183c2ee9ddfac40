#include "programs/holder/toolpath/toolpath_file.hpp"

#include <algorithm>
#include <utility>

#include "foundation/space/separator.hpp"
#include "platform/io/layout.hpp"
#include "platform/io/scanner.hpp"
#include "platform/io/stop.hpp"
#include "platform/io/text.hpp"
#include "platform/os/filesystem.hpp"
#include "programs/holder/files/formfile.hpp"

namespace fravel::holder {
namespace {

using platform::field_f;
using platform::field_i;

enum class Order { x_first, y_first };

/// A line whose end was lost holds the next location too, which would go unchecked.
bool holds_a_further_location(platform::Scanner& scanner) {
    return !scanner.rest().empty() && scanner.real() && scanner.real() && scanner.real();
}

std::optional<Location> read_location(std::string_view line, Order order);

/// A value of 100000 or more, as markers have, fills its field and touches the one before it.
std::optional<Location> read_location_by_columns(std::string_view line, Order order) {
    constexpr std::size_t line_width = 36;
    std::string apart(platform::trim_right(line));
    if (apart.size() != line_width) return std::nullopt;
    for (const std::size_t column : {30, 20, 10}) apart.insert(column, 1, ' ');
    return read_location(apart, order);
}

std::optional<Location> read_location(std::string_view line, Order order) {
    platform::Scanner scanner(line);
    const std::optional<double> first = scanner.real();
    const std::optional<double> second = scanner.real();
    const std::optional<double> z = scanner.real();
    const std::optional<int> code = scanner.integer();
    if (scanner.ran_together()) return read_location_by_columns(line, order);
    if (!code) return std::nullopt;

    const Vec2d plan = order == Order::x_first ? Vec2d(*first, *second) : Vec2d(*second, *first);
    const Location location{{plan, *z}, *code};
    const bool sound =
        location.is_marker() || (is_plausible(location.position) && is_plausible(*code));
    if (!sound || holds_a_further_location(scanner)) return std::nullopt;
    return location;
}

/// Zero bytes are what a crash leaves in place of lines. They must not pass for blanks.
std::optional<std::string_view> next_intact_line(platform::TextReader& file) {
    const std::optional<std::string_view> line = file.next_line();
    if (line && line->find('\0') != std::string_view::npos) {
        throw UnreadableLine{file.name(), file.line_number()};
    }
    return line;
}

bool only_blank_lines_follow(platform::TextReader& file) {
    while (const std::optional<std::string_view> line = next_intact_line(file)) {
        if (!platform::trim(*line).empty()) return false;
    }
    return true;
}

/// Without one, no record can be measured, and there is nothing to count either.
bool holds_a_location_line(std::string_view name) {
    std::optional<platform::TextReader> file = platform::TextReader::open(name);
    if (!file || !file->next_line()) return false;
    return !only_blank_lines_follow(*file);
}

std::int64_t count_filled_lines(std::string_view name) {
    std::optional<platform::TextReader> file = platform::TextReader::open(name);
    std::int64_t count = 0;
    while (const std::optional<std::string_view> line = file ? file->next_line() : std::nullopt) {
        if (!platform::trim(*line).empty()) ++count;
    }
    return count;
}

constexpr int coordinate_width = 10;
constexpr int code_width = 6;
constexpr int coordinate_decimals = 3;

// A toolpath is read by record number, so that its lines keep one length, and at blanks, so that a
// value after the first of its line keeps a blank before it: a real gives up decimals for it. A
// value that fits no way is refused rather than shift every record after it.

enum class Place { first, after_another };

[[noreturn]] void refuse(const platform::TextWriter& file, std::string_view value, int width) {
    throw platform::IoError(
        file.name(),
        platform::format_text("no room for %s in a field of %d columns", value, width));
}

std::string real_field(const platform::TextWriter& file, double value, int width, Place place) {
    const int room = place == Place::first ? width : width - 1;
    for (int decimals = coordinate_decimals; decimals >= 0; --decimals) {
        const std::string text = platform::layout(field_f(value, room, decimals));
        if (text.starts_with('*')) continue;
        // Rounded up to a million, it would be refused by every reader.
        if (!is_plausible(platform::Scanner(text).real().value_or(absurd_coordinate))) break;
        return place == Place::first ? text : ' ' + text;
    }
    refuse(file, platform::format_text("%.3f", value), width);
}

std::string integer_field(const platform::TextWriter& file, std::int64_t value, int width) {
    const std::string text = platform::layout(field_i(value, width - 1));
    if (text.starts_with('*')) refuse(file, std::to_string(value), width);
    return ' ' + text;
}

}  // namespace

bool Location::is_marker() const {
    // Judged as the `float` that a Point keeps, or a location might be written back as a marker.
    return static_cast<float>(std::clamp(position.x, 0.0, absurd_coordinate)) >= separator;
}

std::optional<ToolpathHeader> read_header(std::string_view line) {
    platform::Scanner scanner(line);
    const std::optional<double> value = scanner.real();
    const std::optional<int> swap = scanner.integer();
    const std::optional<int> first_integer = scanner.integer();
    const std::optional<int> second_integer = scanner.integer();
    if (!second_integer || !is_plausible(*value) || holds_a_further_location(scanner)) {
        return std::nullopt;
    }
    return ToolpathHeader{*value, *swap, *first_integer, *second_integer};
}

std::optional<Location> read_location_xy(std::string_view line) {
    return read_location(line, Order::x_first);
}

std::optional<Location> read_location_yx(std::string_view line) {
    return read_location(line, Order::y_first);
}

ToolpathReader::ToolpathReader(platform::TextReader file) : file_(std::move(file)) {
    const std::optional<ToolpathHeader> header = read_header(next_intact_line(file_).value_or(""));
    if (!header) throw UnreadableLine{file_.name(), 1};
    header_ = *header;
}

std::optional<Location> ToolpathReader::read_location_d() {
    const std::optional<std::string_view> line = next_intact_line(file_);
    if (!line) return std::nullopt;
    const auto location = header_.swap == 0 ? read_location_xy(*line) : read_location_yx(*line);
    if (location) return location;

    const std::int64_t number = file_.line_number();
    if (platform::trim(*line).empty() && only_blank_lines_follow(file_)) return std::nullopt;
    throw UnreadableLine{file_.name(), number};
}

void write_header(platform::TextWriter& file, const ToolpathHeader& header) {
    file.write_line(real_field(file, header.value, coordinate_width, Place::first),
                    integer_field(file, header.swap, coordinate_width),
                    integer_field(file, header.first_integer, coordinate_width),
                    integer_field(file, header.second_integer, code_width));
}

void write_location_d(platform::TextWriter& file, const Location& location) {
    const Vec3d& position = location.position;
    file.write_line(real_field(file, position.x, coordinate_width, Place::first),
                    real_field(file, position.y, coordinate_width, Place::after_another),
                    real_field(file, position.z, coordinate_width, Place::after_another),
                    integer_field(file, location.code, code_width));
}

void write_location(platform::TextWriter& file, const Point& point, int code) {
    write_location_d(file, {point.position, code});
}

bool write_point(platform::TextWriter& file, const Point& point, int code) {
    if (!point.interpolated) write_location(file, point, code);
    return !point.interpolated;
}

std::int64_t count_locations(std::string_view name) {
    constexpr int missing_line_end = 2;
    if (!holds_a_location_line(name)) return 0;
    FormFiles files;
    const int unit = files.Unitdf();
    const std::optional<platform::FileStatus> status = platform::file_status(name);
    const std::int64_t lines = status && files.Opendf(unit, name, "%f %f %f %d") == DF_OK
                                   ? (status->size + missing_line_end) / files.Rlendf(unit)
                                   : count_filled_lines(name);
    return std::max<std::int64_t>(lines - 1, 0);
}

}  // namespace fravel::holder
