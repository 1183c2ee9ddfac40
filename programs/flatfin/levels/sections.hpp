// From the sections of a level's boundaries to whole polylines.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "foundation/space/vec.hpp"
#include "programs/flatfin/levels/tracing.hpp"

namespace fravel::flatfin {

/// The polyline without the points that lie within `tolerance` of the line through two that stay.
/// Its ends stay, and so does at least one in every `span` points.
[[nodiscard]] Polyline simplify(std::span<const Vec2> points, double tolerance, std::size_t span);

/// Joins the sections whose ends lie less than sqrt(5) sweep steps apart, nearest first. A polyline
/// that comes back as near to its first point is closed by repeating it.
[[nodiscard]] std::vector<Polyline> join_sections(std::span<const Section> sections,
                                                  float sweep_step);

}  // namespace fravel::flatfin
