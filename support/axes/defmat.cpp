#include "support/axes/defmat.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "support/text/charfuns.hpp"
#include "support/text/fichfuns.hpp"

namespace fravel::support {
namespace {

struct NamedAxis {
    std::array<std::string_view, 3> names;
    AxisAngles angles;
};

constexpr std::array<NamedAxis, 6> named_axes = {{
    {{"Z+", "+Z", "Z "}, {0, 0}},
    {{"Z-", "-Z"}, {180, 0}},
    {{"Y+", "+Y", "Y "}, {90, 0}},
    {{"Y-", "-Y"}, {-90, 0}},
    {{"X+", "+X", "X "}, {0, -90}},
    {{"X-", "-X"}, {0, 90}},
}};

float snapped(double value) {
    constexpr double negligible = 1e-6;
    return std::abs(value) < negligible ? 0.0F : static_cast<float>(value);
}

/// The rotation about axis 0, 1 or 2.
Matrix3 rotation_about(std::size_t axis, double angle) {
    const std::size_t from = (axis + 1) % 3;
    const std::size_t towards = (axis + 2) % 3;
    Matrix3 matrix = idmat();
    matrix[from][from] = matrix[towards][towards] = snapped(std::cos(angle));
    matrix[from][towards] = snapped(std::sin(angle));
    matrix[towards][from] = snapped(-std::sin(angle));
    return matrix;
}

foundation::EulerAngles in_radians(AxisAngles degrees) {
    constexpr double per_degree = 0.017453292;
    return {degrees.x * per_degree, degrees.y * per_degree, degrees.z * per_degree};
}

void write_matrix(platform::TextWriter& file, const Matrix3& matrix) {
    for (const Vec3 row : matrix) file.write_list(row.x, row.y, row.z);
}

}  // namespace

Matrix3 rotmat(foundation::EulerAngles radians) {
    return prdmat(prdmat(rotation_about(0, radians.x), rotation_about(1, radians.y)),
                  rotation_about(2, radians.z));
}

Matrix3 rotinv(foundation::EulerAngles radians) {
    return prdmat(prdmat(rotation_about(2, -radians.z), rotation_about(1, -radians.y)),
                  rotation_about(0, -radians.x));
}

AxisAngles convrt(std::string_view axis) {
    const std::string text = majch(axis);
    const std::string name = platform::padded(text, 2);
    for (const NamedAxis& named : named_axes) {
        if (std::ranges::count(named.names, name) > 0) return named.angles;
    }
    platform::console_list("convrt: str pas connue \"", text, "\"");
    return {};
}

void defmat(std::string_view axis, AxisAngles angles, std::string_view file) {
    if (!axis.empty() && !axis.starts_with(' ')) angles = convrt(axis);
    const bool turns = angles != AxisAngles{};

    platform::TextWriter out = require_opensq(file, WriteMode::create);
    out.write_list(turns ? 1 : 0);
    if (turns) {
        write_matrix(out, rotmat(in_radians(angles)));
        write_matrix(out, rotinv(in_radians(angles)));
    }
    out.close();
}

}  // namespace fravel::support
