// The files that the front-end writes for a toolpath, written without the code under test.
#pragma once

#include <map>
#include <string>

#include "foundation/frames/geometry.hpp"
#include "foundation/space/vec.hpp"

namespace fravel::kit {

/// Tool parameters by their numbers, in the file's lengths.
using ToolParameters = std::map<int, double>;

/// Writes a parameter file, such as `scratch.tmp("outil.par")`. Parameter 1 is 1 unless it is
/// given; the other numbers not given are 0 and the texts blank.
void write_tool_parameters(const std::string& name, ToolParameters parameters);

/// Cuts a parameter file off just after the value of that parameter, before its line ends, as a
/// disk that fills up may leave it.
void cut_tool_parameters(const std::string& name, int number);

/// Writes a tool frame file, such as `scratch.zone("outil7.mul")`, for the matrix that carries the
/// tool's coordinates into the part's.
void write_tool_frame(const std::string& name,
                      const foundation::Matrix& matrix = foundation::geo_identity());

/// The matrix of a frame whose axes and origin, in the part's coordinates, are these.
[[nodiscard]] foundation::Matrix frame_of(Vec3 x_axis, Vec3 y_axis, Vec3 origin = {});

}  // namespace fravel::kit
