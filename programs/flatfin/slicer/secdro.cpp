#include "programs/flatfin/slicer/secdro.hpp"

#include <utility>

#include "programs/flatfin/slicer/crossings.hpp"
#include "programs/flatfin/slicer/discs.hpp"
#include "programs/flatfin/slicer/geometry.hpp"
#include "programs/flatfin/slicer/profil.hpp"

namespace fravel::flatfin {
namespace {

/// Where a section is taken.
struct SectionFrame {
    Box2 window;
    Matrix3d rotation;  ///< Into the frame of the line.
    Vec2d low;          ///< The corners of the band that is searched, in that frame.
    Vec2d high;
};

/// The window, the frame and the band of a line.
SectionFrame inidro(Segment2 line) {
    constexpr double to_the_right = 2;
    constexpr double to_the_left = 1;
    const Matrix3d rotation = matrot(line.from, line.to);
    return {widened(support::box_around(line), to_the_right), rotation,
            rotpt(line.from, rotation) - Vec2d(0, to_the_right),
            rotpt(line.to, rotation) + Vec2d(0, to_the_left)};
}

Obstacles turned(Obstacles obstacles, const Matrix3d& rotation) {
    for (LevelSegment& segment : obstacles.segments) {
        rotpt1(segment.from, rotation);
        rotpt1(segment.to, rotation);
    }
    for (Disc& disc : obstacles.discs) rotpt1(disc.centre, rotation);
    return obstacles;
}

}  // namespace

PointList secdro(const SlicerTables& tables, Segment2 line, float level) {
    if (line.from == line.to) return {};
    const SectionFrame frame = inidro(line);
    Obstacles obstacles{secgri(tables, frame.window, level), secbor(tables, frame.window, level)};

    PointList section;
    for (const Vec2d point :
         profil(turned(std::move(obstacles), frame.rotation), frame.low, frame.high)) {
        section.push_back(point.y > frame.low.y ? Vec2(rotret(point, frame.rotation)) : pen_up);
    }
    return section;
}

}  // namespace fravel::flatfin
