// How the mould is machined, and where the files of that job lie.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/space/vec.hpp"
#include "tests/kit/regions.hpp"

namespace fravel::example {

inline constexpr int toolpath_number = 1;
inline constexpr double sweep_step = 1;
inline constexpr double pass_step = 2.5;
inline constexpr double holder_clearance = 0.5;
inline constexpr double holder_tolerance = 0.25;

inline constexpr std::string_view whole_toolpath = "$FRVZONE/outil1.res";
inline constexpr std::string_view safe_toolpath = "$FRVZONE/outil1.edt";
inline constexpr std::string_view colliding_toolpath = "$FRVZONE/outil1.1.edt";

/// A name such as "$TMP/plans.bin", expanded as the programs do it.
[[nodiscard]] std::string file(std::string_view name);

/// The closed chains that edgechain has made of the machining limit.
[[nodiscard]] std::vector<kit::Polygon> read_limits();

/// The stretches that a toolpath file cuts.
[[nodiscard]] std::vector<Polyline3> read_cuts(std::string_view name);

/// The location, of those a millimetre apart along the cuts, where the core reaches deepest into
/// the holder.
[[nodiscard]] Vec3d worst_location(const std::vector<Polyline3>& cuts);

}  // namespace fravel::example
