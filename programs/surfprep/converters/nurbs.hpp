#pragma once

#include <vector>

#include "platform/io/text_file.hpp"
#include "surface/files/simple_curves.hpp"
#include "surface/shapes/entity.hpp"
#include "surface/store/nurbs.hpp"
#include "surface/store/patchwork.hpp"

namespace fravel::surfprep {

/// Reads the data of a NURBS surface, its poles into the store. Both ranges are moved to start at
/// 0, and one that is very short or very long is scaled.
[[nodiscard]] surface::NurbsDescription linusf(platform::TextReader& file,
                                               const surface::EntityHeader& header,
                                               surface::EndKnots end_knots,
                                               surface::PoleStore& poles);

/// The pieces of an untrimmed surface: what the cells between the lines hold of its box, column
/// after column.
[[nodiscard]] std::vector<surface::ParameterBox> ecnurp(const surface::BreakpointLists& lines,
                                                        const surface::ParameterBox& box);

}  // namespace fravel::surfprep
