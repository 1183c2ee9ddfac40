#include "support/axes/litran.hpp"

#include <array>
#include <cmath>
#include <span>

#include "foundation/frames/reperes.hpp"
#include "support/text/fichfuns.hpp"

namespace fravel::support {
namespace {

Matrix3 read_matrix(platform::TextReader& file) {
    Matrix3 matrix;
    for (Vec3& row : matrix) file.read("a row of the matrix", row.x, row.y, row.z);
    return matrix;
}

bool is_tilted(int frame) {
    constexpr double probe_height = 10;
    constexpr double negligible = 0.001;
    const Vec3d up = trprep({0, 0, probe_height}, frame) - trprep({0, 0, 0}, frame);
    return std::abs(up.x) > negligible || std::abs(up.y) > negligible;
}

}  // namespace

GlobalTransform litran() {
    Opened<platform::TextReader> file = opensq("$FRVZONE/transfrm.dat");
    if (!file) return {};
    int flag = 0;
    file->read("the flag of the transform", flag);
    if (flag != 1) return {};
    return {.on = true, .forward = read_matrix(*file), .inverse = read_matrix(*file)};
}

Vec3 apltrn(const GlobalTransform& transform, Vec3 point) {
    return transform.on ? times(point, transform.forward) : point;
}

Vec3 aplinv(const GlobalTransform& transform, Vec3 point) {
    return transform.on ? times(point, transform.inverse) : point;
}

Vec3 trprep(Vec3 point, int frame) {
    return foundation::rep_point_to_calc(frame, point).value_or(point);
}

Vec3 trprei(Vec3 point, int frame) {
    return foundation::rep_point_from_calc(frame, point).value_or(point);
}

Box encrep(const Box& box, int frame) {
    const auto [x, y, z] = box;
    const std::array<Vec3, 8> corners = {{{x.min, y.min, z.min},
                                          {x.max, y.min, z.min},
                                          {x.max, y.max, z.min},
                                          {x.min, y.max, z.min},
                                          {x.min, y.min, z.max},
                                          {x.max, y.min, z.max},
                                          {x.max, y.max, z.max},
                                          {x.min, y.max, z.max}}};
    // An upright box is known from its bottom and one corner of its top.
    const std::size_t needed = is_tilted(frame) ? corners.size() : 5;

    Box converted = box_of_nothing;
    for (const Vec3 corner : std::span(corners).first(needed)) {
        encpt(trprep(corner, frame), converted);
    }
    return converted;
}

}  // namespace fravel::support
