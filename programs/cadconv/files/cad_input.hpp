// Reading the files of outside CAD systems. Whatever is missing, malformed or absurd is an
// input/output error that names the line: a damaged file never becomes part of a model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/space/separator.hpp"
#include "platform/io/text_file.hpp"
#include "support/text/charfuns.hpp"

namespace fravel::cadconv {

[[nodiscard]] constexpr bool holds(std::string_view line, std::string_view keyword) {
    return line.find(keyword) != std::string_view::npos;
}

/// The text up to the first `mark`; all of it when there is none.
[[nodiscard]] constexpr std::string_view before(std::string_view line, char mark) {
    return line.substr(0, line.find(mark));
}

/// The text behind the first `mark`; empty when there is none.
[[nodiscard]] constexpr std::string_view after(std::string_view line, char mark) {
    const std::size_t place = line.find(mark);
    return place == std::string_view::npos ? std::string_view() : line.substr(place + 1);
}

/// The first `width` characters, and the rest of a number that they would cut in two.
[[nodiscard]] std::string_view leading_field(std::string_view text, std::size_t width,
                                             support::NumberKind kind);

/// Whether a list-directed read gave each variable a value: an empty one is no number here.
template <class... Items>
[[nodiscard]] bool take_values(platform::ListInput& list, Items&&... items) {
    return list.read(items...) == platform::ReadStatus::ok && !list.skipped_a_value();
}

/// `take_values` from one text.
template <class... Items>
[[nodiscard]] bool parse_values(std::string_view text, Items&&... items) {
    platform::ListInput list(text);
    return take_values(list, items...);
}

/// One list-directed read, from the next line on, that must give every value.
template <class... Items>
void read_values(platform::TextReader& input, std::string_view expected, Items&&... items) {
    platform::ListInput list(input);
    if (!take_values(list, items...)) input.fail(expected);
}

/// Refuses a count below `least`.
void require_at_least(const platform::TextReader& input, std::int64_t count, int least);

/// Refuses a count below `least`, or one that the rest of the file is too short for.
void check_count(const platform::TextReader& input, std::int64_t count, int least = 1);

/// As `check_count`, for the two counts of a grid of poles.
void check_grid(const platform::TextReader& input, int nu, int nv);

/// The point, unless one of its coordinates is absurd.
template <class Point>
[[nodiscard]] Point plausible(const platform::TextReader& input, Point point) {
    if (!is_plausible(point)) input.fail("coordinates below one million");
    return point;
}

/// Reads a line x y z.
template <class Point>
[[nodiscard]] Point read_point(platform::TextReader& input) {
    Point point;
    read_values(input, "a point x y z", point.x, point.y, point.z);
    return plausible(input, point);
}

/// Passes over lines that must be there.
void skip_lines(platform::TextReader& input, int count);

}  // namespace fravel::cadconv
