// Circular stretches of a polyline, recognised and sampled afresh.
#pragma once

#include <span>
#include <variant>
#include <vector>

#include "programs/flatfin/contour/arc.hpp"

namespace fravel::flatfin {

/// A polyline as plain points and arcs.
using ArcCoded = std::vector<std::variant<Vec2, Arc>>;

/// Codes as arcs the stretches of three steps or more that lie within `tolerance` of a circle. A
/// closed polyline gets its first point once more at the end.
[[nodiscard]] ArcCoded recarc(std::span<const Vec2> polyline, double tolerance,
                              double largest_radius);

/// The polyline again, its arcs sampled with the chord tolerance `tolerance`.
[[nodiscard]] Polyline genarc(const ArcCoded& coded, double tolerance);

}  // namespace fravel::flatfin
