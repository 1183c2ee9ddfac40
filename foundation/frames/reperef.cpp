/*
 * Wraps the frame functions for callers that want a usable value even after a failure. Single
 * conversions go through or_else, which puts the input or the identity in place of a missing
 * result; arrays go through on_copy, which leaves the caller's entries untouched. Defining a frame
 * first settles its number, then hands over the trimmed name.
 */
#include "foundation/frames/reperef.hpp"

#include <utility>

#include "platform/io/text.hpp"

namespace fravel::foundation {
namespace {

template <class Value>
Converted<Value> or_else(const Result<Value>& result, const Value& fallback) {
    return {result.value_or(fallback), result.error()};
}

// The converters work in place, hence the copy. They refuse invalid frames before touching an
// entry, so after a failure the copy still equals the input.
Converted<std::vector<Vec3>> on_copy(WfError (*convert)(int, std::span<Vec3>), int frame,
                                     std::span<const Vec3> entries) {
    std::vector<Vec3> copy(entries.begin(), entries.end());
    const WfError code = convert(frame, copy);
    return {std::move(copy), code};
}

}  // namespace

Result<int> repf_define(int frame, std::string_view name) {
    return repf_define_scaled(frame, 1, name);
}

Result<int> repf_define_scaled(int frame, float scale, std::string_view name) {
    const Result<int> number = frame == any_frame ? rep_free_slot() : frame;
    // Without a free slot, `number` already carries the error. For FRAME_CAD, neither the name nor
    // the scale is looked at.
    if (!number || *number == FRAME_CAD) return number;
    // Names are compared exactly further down, so trailing blanks would keep "MACHINE" from being
    // recognised. If the definition fails, a slot found through any_frame stays free and is
    // offered again next time.
    const WfError code = rep_define_file_scaled(*number, scale, platform::trim_right(name));
    return code == WF_OK ? number : code;
}

Converted<Matrix> repf_get_to_calc(int frame) {
    return or_else(rep_get_to_calc(frame), geo_identity());
}

Converted<Matrix> repf_get_from_calc(int frame) {
    return or_else(rep_get_from_calc(frame), geo_identity());
}

Converted<Vec3> repf_point_to_calc(int frame, Vec3 point) {
    return or_else(rep_point_to_calc(frame, point), point);
}

Converted<Vec3> repf_point_from_calc(int frame, Vec3 point) {
    return or_else(rep_point_from_calc(frame, point), point);
}

Converted<Vec3> repf_vector_to_calc(int frame, Vec3 vector) {
    return or_else(rep_vector_to_calc(frame, vector), vector);
}

Converted<Vec3> repf_vector_from_calc(int frame, Vec3 vector) {
    return or_else(rep_vector_from_calc(frame, vector), vector);
}

Converted<std::vector<Vec3>> repf_points_to_calc(int frame, std::span<const Vec3> points) {
    return on_copy(rep_points_to_calc, frame, points);
}

Converted<std::vector<Vec3>> repf_points_from_calc(int frame, std::span<const Vec3> points) {
    return on_copy(rep_points_from_calc, frame, points);
}

Converted<std::vector<Vec3>> repf_vectors_to_calc(int frame, std::span<const Vec3> vectors) {
    return on_copy(rep_vectors_to_calc, frame, vectors);
}

Converted<std::vector<Vec3>> repf_vectors_from_calc(int frame, std::span<const Vec3> vectors) {
    return on_copy(rep_vectors_from_calc, frame, vectors);
}

}  // namespace fravel::foundation
