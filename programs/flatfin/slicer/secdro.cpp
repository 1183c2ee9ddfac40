/*
 * Cuts the forbidden region of the tool's centre along one short line. `inidro` sets up the
 * section's frame, the grids and outlines give their obstacles near the line, and `turned` brings
 * these into that frame. There `profil` takes the upper envelope, whose points `secdro` turns
 * back.
 */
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
    SectionBand band;
};

/// The window, the frame and the band of a line.
SectionFrame inidro(Segment2 line) {
    constexpr double to_the_right = 2;
    constexpr double to_the_left = 1;
    const Matrix3d rotation = matrot(line.from, line.to);
    // Both ends of the line have the same ordinate once turned. If that is 5, the band runs from 3
    // to 6.
    return {widened(support::box_around(line), to_the_right),
            {rotation, rotpt(line.from, rotation) - Vec2d(0, to_the_right),
             rotpt(line.to, rotation) + Vec2d(0, to_the_left)}};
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
    // Without length the line gives no direction to turn the frame to.
    if (line.from == line.to) return {};
    const SectionFrame frame = inidro(line);
    const SectionBand& band = frame.band;
    Obstacles obstacles{secgri(tables, frame.window, level),
                        secbor(tables, frame.window, band, level)};

    PointList section;
    for (const Vec2d point :
         profil(turned(std::move(obstacles), band.rotation), band.low, band.high)) {
        // A point still at the band's lower edge met no obstacle, so it becomes a separator.
        section.push_back(point.y > band.low.y ? Vec2(rotret(point, band.rotation)) : pen_up);
    }
    return section;
}

}  // namespace fravel::flatfin
