// Frame files and view files. After a title line, a frame file holds a matrix and its inverse, each
// as four lines of four reals, a column to a line; a view file adds three lines of two reals.
//
// A reader fails with `WF_NOFILE` or `WF_READERR`, a writer with `WF_WRITEERR`.
#pragma once

#include <array>
#include <string_view>

#include "foundation/diagnostics/error_codes.hpp"
#include "foundation/frames/geometry.hpp"
#include "foundation/space/vec.hpp"

namespace fravel::foundation {

/// A frame as a frame file holds it.
struct FrameMatrices {
    Matrix matrix = geo_identity();   ///< From the frame into the common coordinates.
    Matrix inverse = geo_identity();  ///< And back.
};

struct ViewData {
    FrameMatrices frame;
    std::array<Vec2, 3> pairs;
};

/// Read and write the file of that name, taken as it is.
Result<FrameMatrices> geo_read_frame(std::string_view name);
WfError geo_write_frame(std::string_view name, const FrameMatrices& frame);
Result<ViewData> geo_read_view(std::string_view name);
WfError geo_write_view(std::string_view name, const ViewData& view);

/// Read and write the file that the stem names as an `AXIS_SYSTEM` or a `VIEW`.
Result<FrameMatrices> geo_read_frame_stem(std::string_view stem);
WfError geo_write_frame_stem(std::string_view stem, const FrameMatrices& frame);
Result<ViewData> geo_read_view_stem(std::string_view stem);
WfError geo_write_view_stem(std::string_view stem, const ViewData& view);

/// Reads a frame file in its full form or else in its three-column form, and warns of a file that
/// is there but cannot be read.
Result<FrameMatrices> rep_read_file(std::string_view name);

/// Reads a frame file that holds only the two rotations, as three lines of three reals each.
Result<FrameMatrices> rep_read_file3(std::string_view name);

}  // namespace fravel::foundation
