// A whole file of curves in space as one list of points.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "surface/files/simple_curves.hpp"
#include "surface/geometry/polylines.hpp"

namespace fravel::surface {

enum class CurveFileStatus { ok = 0, not_opened = 1, too_many_points = 2 };

struct [[nodiscard]] CurveFilePoints {
    ContourPoints points;  ///< With `too_many_points`, only those that fitted.
    CurveFileStatus status = CurveFileStatus::ok;
};

/// Samples every curve of a file, whose name is expanded, with a `curve_separator` after each. The
/// tolerance holds at the scale `factor`, but the points come back without it: only the file's unit
/// records change their size. A list of more than 10 entries is compacted (`cmppts`); one that
/// still comes within 10 to 20 entries of the capacity is given up.
CurveFilePoints crbpts(double factor, std::string_view name, std::size_t capacity,
                       double tolerance);

/// `crbpts` with the tolerance 0.001.
CurveFilePoints crbpt1(double factor, std::string_view name, std::size_t capacity);

/// Joins each polyline to the one before it when it starts within 0.001 of that one's end.
[[nodiscard]] ContourPoints cmppts(std::span<const Vec3> points);

/// `as_read` when the option file "?CFG/nurbsopt.dat" exists.
[[nodiscard]] EndKnots optnrb();

}  // namespace fravel::surface
