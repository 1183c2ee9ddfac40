/*
 * Writes the parameter and frame files of a tool, and can cut a parameter file short. The cut
 * relies on the layout that the writer gives: one line per parameter, in order from 1, with the
 * value in the first 14 columns.
 */
#include "tests/kit/tool_files.hpp"

#include "platform/io/text.hpp"
#include "tests/kit/files.hpp"

namespace fravel::kit {
namespace {

using foundation::Matrix;
using platform::format_text;

bool is_text_parameter(int number) {
    return (number >= 61 && number <= 69) || (number >= 81 && number <= 90) || number >= 131;
}

// Element 4 * column + row is printed at that row and column, so the origin, elements 12 to 14,
// ends up in the last column.
std::string matrix_lines(const Matrix& matrix) {
    std::string lines;
    for (std::size_t i = 0; i < 4; ++i) {
        lines += format_text("  %.9f  %.9f  %.9f  %.9f\n", matrix[i], matrix[4 + i], matrix[8 + i],
                             matrix[12 + i]);
    }
    return lines;
}

}  // namespace

void write_tool_parameters(const std::string& name, ToolParameters parameters) {
    // This keeps a value that the caller gave. The map is the function's own copy, so the zeros
    // that `operator[]` adds below do not reach the caller.
    parameters.try_emplace(1, 1);
    std::string lines;
    for (int number = 1; number <= 140; ++number) {
        lines += is_text_parameter(number)
                     ? format_text("%3d :\r\n", number)
                     : format_text("%14.5f   : %3d\r\n", parameters[number], number);
    }
    write_file(name, lines);
}

void cut_tool_parameters(const std::string& name, int number) {
    constexpr std::size_t value_width = 14;
    const std::string lines = read_file(name);
    std::size_t line_start = 0;
    // For parameter 3 this steps past two line ends.
    for (int i = 1; i < number; ++i) line_start = lines.find('\n', line_start) + 1;
    write_file(name, lines.substr(0, line_start + value_width));
}

void write_tool_frame(const std::string& name, const Matrix& matrix) {
    const std::string flag = matrix == foundation::geo_identity() ? "  0\n" : "  1\n";
    const std::string pair = "  0.000000  0.000000\n";
    write_file(name, flag + matrix_lines(matrix) + matrix_lines(foundation::geo_inverse(matrix)) +
                         pair + pair + pair);
}

// The third axis is the cross product of the two given, which are taken as they are: they should
// be perpendicular and of length 1.
Matrix frame_of(Vec3 x_axis, Vec3 y_axis, Vec3 origin) {
    const Vec3 z_axis(cross(x_axis, y_axis));
    // clang-format off
    return {x_axis.x, x_axis.y, x_axis.z, 0,
            y_axis.x, y_axis.y, y_axis.z, 0,
            z_axis.x, z_axis.y, z_axis.z, 0,
            origin.x, origin.y, origin.z, 1};
    // clang-format on
}

}  // namespace fravel::kit
