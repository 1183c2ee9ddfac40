/*
 * Reads display faces from a side list into the calculation frame, each with a box in x and y that
 * leaves out separators. Both readers draw on the caller's list record by record, so each must
 * consume exactly its own face, or the next code would be taken from the wrong record. Every point
 * passes through the same conversion, which also turns markers into separators.
 */
#include "programs/holder/part/faces.hpp"

#include <cmath>
#include <span>

#include "foundation/frames/reperes.hpp"
#include "foundation/space/separator.hpp"
#include "support/axes/litran.hpp"

namespace fravel::holder {
namespace {

using support::SideList;
using support::SidePoint;

/// Widens a box by a point of a face.
void majboite(Box2& box, Vec3 point) {
    if (!is_separator(point)) box.include(point.xy());
}

Box2 grown(const Box2& box, float margin) {
    // An empty box stays empty, since the caller counts a face as drawn only when its box is not.
    if (box.empty()) return box;
    return {{box.x.min - margin, box.x.max + margin}, {box.y.min - margin, box.y.max + margin}};
}

/// The box of a grid face.
Box2 boitgril(std::span<const Vec3> points) {
    constexpr float margin = 1.0F;
    Box2 box;
    for (const Vec3 point : points) majboite(box, point);
    return grown(box, margin);
}

/// Stores the list's next record as a point of a face.
void stpoint(std::vector<Vec3>& points, SideList& list) {
    const SidePoint record = list.next();
    if (support::is_terminator(record)) list.fail("a point");
    points.push_back(converted_point(record, list));
}

}  // namespace

Vec3 converted_point(SidePoint record, const SideList& list) {
    if (!is_finite(record)) list.fail("a point");
    // Tested before the conversion, so that a marker is not moved like a coordinate.
    if (support::is_display_marker(record)) return {separator, separator, separator};

    if (!is_plausible(record)) list.fail("a point of the part");
    const Vec3 point = support::trprep(record, foundation::FRAME_CAD);
    if (!is_plausible(point) || is_separator(point)) throw PartOutOfReach{list.last_place()};
    return point;
}

GridFace chgril(SideList& list) {
    const SidePoint size = list.next();
    GridFace face{.columns = list.checked_count(std::round(size.x)),
                  .rows = list.checked_count(std::round(size.y))};
    // Multiplied as double, because the product of two large counts could overflow an int before
    // it is checked.
    const int count = list.checked_count(static_cast<double>(face.columns) * face.rows);
    for (int i = 0; i < count; ++i) stpoint(face.points, list);
    face.box = boitgril(face.points);
    return face;
}

PolylineFace chpoly(SideList& list) {
    constexpr float margin = 0.2F;
    PolylineFace face;
    // A count of zero ends the face.
    while (const int count = list.checked_count(std::trunc(list.next().x))) {
        Polyline3& polyline = face.polylines.emplace_back();
        for (int i = 0; i < count; ++i) stpoint(polyline, list);
        for (const Vec3 point : polyline) majboite(face.box, point);
    }
    face.box = grown(face.box, margin);
    return face;
}

}  // namespace fravel::holder
