// The frames as the numeric code uses them: names may be blank-padded, a free slot can be asked
// for, and a conversion that fails still yields its input.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "foundation/frames/reperes.hpp"

namespace fravel::foundation {

/// For `repf_define`: take the first free slot.
inline constexpr int any_frame = 0;

/// `rep_define_file`, and its scaled form; yields the frame's number. `FRAME_CAD` stays as it is.
Result<int> repf_define(int frame, std::string_view name);
Result<int> repf_define_scaled(int frame, float scale, std::string_view name);

/// A conversion's outcome. After a failure the value is the input, or the identity for a matrix.
template <class Value>
struct [[nodiscard]] Converted {
    Value value;
    WfError code;
};

/// The matrix from the frame into the calculation frame, or back.
Converted<Matrix> repf_get_to_calc(int frame);
Converted<Matrix> repf_get_from_calc(int frame);

/// Convert one point or direction.
Converted<Vec3> repf_point_to_calc(int frame, Vec3 point);
Converted<Vec3> repf_point_from_calc(int frame, Vec3 point);
Converted<Vec3> repf_vector_to_calc(int frame, Vec3 vector);
Converted<Vec3> repf_vector_from_calc(int frame, Vec3 vector);

/// Convert a copy of the points or directions.
Converted<std::vector<Vec3>> repf_points_to_calc(int frame, std::span<const Vec3> points);
Converted<std::vector<Vec3>> repf_points_from_calc(int frame, std::span<const Vec3> points);
Converted<std::vector<Vec3>> repf_vectors_to_calc(int frame, std::span<const Vec3> vectors);
Converted<std::vector<Vec3>> repf_vectors_from_calc(int frame, std::span<const Vec3> vectors);

}  // namespace fravel::foundation
