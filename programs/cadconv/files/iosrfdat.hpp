// Lines of the surface file with a label that says what their values are, and their readers.
//
//          3     3 (order u,v)
//
// A failed write throws `IoError`. The readers pass over comment lines; on a read error they show
// the line and stop the program.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/io/text_file.hpp"
#include "surface/shapes/entity.hpp"

namespace fravel::cadconv {

struct LabelledFile {
    platform::TextWriter lines;
    std::string label;  ///< For the next line alone.
};

/// Labels the next line with the name in parentheses; a blank name takes the label off.
void sdetiq(LabelledFile& file, std::string_view name);

/// Writes an entity header.
void sdwsep(LabelledFile& file, surface::EntityHeader header);

/// Writes an entity header with narrower counts.
void sdwsep2(LabelledFile& file, surface::EntityHeader header);

/// Writes a line of integers.
void sdwni(LabelledFile& file, std::span<const int> values);
void sdwi1(LabelledFile& file, int a);
void sdwi2(LabelledFile& file, int a, int b);
void sdwi3(LabelledFile& file, int a, int b, int c);

/// Writes a line of reals.
void sdwnr(LabelledFile& file, std::span<const float> values);
void sdwr1(LabelledFile& file, float a);
void sdwr2(LabelledFile& file, float a, float b);
void sdwr3(LabelledFile& file, float a, float b, float c);
void sdwr4(LabelledFile& file, float a, float b, float c, float d);

/// Writes a line of double-precision values.
void sdwnd(LabelledFile& file, std::span<const double> values);
void sdwd1(LabelledFile& file, double a);
void sdwd2(LabelledFile& file, double a, double b);
void sdwd3(LabelledFile& file, double a, double b, double c);
void sdwd4(LabelledFile& file, double a, double b, double c, double d);

/// Reads an entity header; nothing at the end of the file.
[[nodiscard]] std::optional<surface::EntityHeader> sdrsep(platform::TextReader& file);

/// Reads a line of integers.
void sdrni(platform::TextReader& file, std::span<int> values);
[[nodiscard]] int sdri1(platform::TextReader& file);
[[nodiscard]] std::array<int, 2> sdri2(platform::TextReader& file);
[[nodiscard]] std::array<int, 3> sdri3(platform::TextReader& file);
[[nodiscard]] std::array<int, 4> sdri4(platform::TextReader& file);

/// Reads a line of reals.
void sdrnr(platform::TextReader& file, std::span<float> values);
[[nodiscard]] float sdrr1(platform::TextReader& file);
[[nodiscard]] std::array<float, 2> sdrr2(platform::TextReader& file);
[[nodiscard]] std::array<float, 3> sdrr3(platform::TextReader& file);
[[nodiscard]] std::array<float, 4> sdrr4(platform::TextReader& file);

/// Prints the file's name and the line read last, if there is one.
void sderr(platform::TextReader& file);

}  // namespace fravel::cadconv
