// The eight coordinate frames of the process, numbered from 1, and the conversion between each of
// them and the calculation frame. Every failure is `WF_ERROR`.
#pragma once

#include <span>
#include <string_view>

#include "foundation/diagnostics/error_codes.hpp"
#include "foundation/frames/frame_files.hpp"
#include "foundation/frames/geometry.hpp"
#include "foundation/space/vec.hpp"

namespace fravel::foundation {

inline constexpr int FRAME_CAD = 1;      ///< The common coordinates of the part.
inline constexpr int FRAME_MACHINE = 2;  ///< The machine's axes, loaded on first need.
inline constexpr int FRAME_CALCUL = 3;   ///< Where a program computes; invalid until it defines it.

inline constexpr int frame_count = 8;

/// The first slot after the three fixed ones that holds no frame.
Result<int> rep_free_slot();

/// Defines a frame from "CAD", "MACHINE" or the expanded name of a frame file.
WfError rep_define_file(int frame, std::string_view name);

/// As `rep_define_file`, with the frame's coordinates `scale` times as large.
WfError rep_define_file_scaled(int frame, double scale, std::string_view name);

/// Defines a frame from its matrices.
WfError rep_define_matrices(int frame, const FrameMatrices& matrices);

/// The matrix from the frame into the calculation frame, or back. Like all conversions, it fails
/// until both frames are valid.
Result<Matrix> rep_get_to_calc(int frame);
Result<Matrix> rep_get_from_calc(int frame);

/// Convert one point or direction. A separator passes unchanged.
Result<Vec3> rep_point_to_calc(int frame, Vec3 point);
Result<Vec3> rep_point_from_calc(int frame, Vec3 point);
Result<Vec3> rep_vector_to_calc(int frame, Vec3 vector);
Result<Vec3> rep_vector_from_calc(int frame, Vec3 vector);

/// Convert points or directions in place. Separators pass unchanged.
WfError rep_points_to_calc(int frame, std::span<Vec3> points);
WfError rep_points_from_calc(int frame, std::span<Vec3> points);
WfError rep_vectors_to_calc(int frame, std::span<Vec3> vectors);
WfError rep_vectors_from_calc(int frame, std::span<Vec3> vectors);

}  // namespace fravel::foundation
