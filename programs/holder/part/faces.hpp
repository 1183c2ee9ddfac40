// The display faces of the surface base, read into the calculation frame. A damaged list throws
// `platform::IoError`.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "foundation/space/box.hpp"
#include "foundation/space/vec.hpp"
#include "support/base/side_list.hpp"

namespace fravel::holder {

/// Rows of points that span four-cornered cells. A separator stands for a missing point.
struct GridFace {
    int columns = 0;
    int rows = 0;
    std::vector<Vec3> points;
    Box2 box;

    [[nodiscard]] Vec3 at(int row, int column) const {
        return points[static_cast<std::size_t>(row) * columns + column];
    }
};

/// Outlines, each of which is filled on its own. A separator interrupts an outline.
struct PolylineFace {
    std::vector<Polyline3> polylines;
    Box2 box;
};

/// Thrown for a sound record whose point the calculation frame takes to where it would pass for a
/// separator, or further: the part lies too far out in the toolpath's axes.
struct PartOutOfReach {
    std::string place;  ///< The record and its file.
};

/// The point of a list's record in the calculation frame; a separator for any marker.
[[nodiscard]] Vec3 converted_point(support::SidePoint record, const support::SideList& list);

/// Reads the grid face whose code record was just read.
[[nodiscard]] GridFace chgril(support::SideList& list);

/// Reads the polyline face whose code record was just read.
[[nodiscard]] PolylineFace chpoly(support::SideList& list);

}  // namespace fravel::holder
