/*
 * Keeps the process-wide table of frames and converts points and directions between them and the
 * calculation frame. A definition loads a frame's matrices, applies its scale and then refreshes
 * the products to_calc and from_calc; a change of the calculation frame refreshes those of all
 * valid frames. Conversions read these stored products, so they need both frames to be valid. A
 * frame that coincides with the calculation frame hands its entries back unchanged.
 */
#include "foundation/frames/reperes.hpp"

#include <array>
#include <cmath>
#include <string>

#include "foundation/frames/file_types.hpp"
#include "foundation/space/separator.hpp"
#include "foundation/system/dirfuns.hpp"

namespace fravel::foundation {
namespace {

enum FrameFlag : unsigned {
    FRF_DEFINED = 1,   ///< The slot is in use.
    FRF_VALID = 2,     ///< It holds a loaded frame.
    FRF_IDENTITY = 4,  ///< That frame is the common one.
    FRF_CALC = 8,      ///< It coincides with the calculation frame.
};

// The conversions hold meaningful values once this frame and the calculation frame have both been
// valid in the same update; can_convert guards their use.
struct Frame {
    unsigned flags = 0;
    FrameMatrices matrices;
    Matrix to_calc{};
    Matrix from_calc{};

    [[nodiscard]] bool is(FrameFlag flag) const { return (flags & flag) != 0; }
    void mark(FrameFlag flag, bool on) { flags = on ? flags | flag : flags & ~flag; }
};

// The common frame is usable from the start. The machine and calculation slots are in use but not
// valid, so rep_free_slot passes over them although nothing is loaded yet.
std::array<Frame, frame_count> frames = {Frame{FRF_DEFINED | FRF_VALID | FRF_IDENTITY},
                                         Frame{FRF_DEFINED | FRF_IDENTITY}, Frame{FRF_DEFINED}};

bool is_slot(int number) {
    return number >= 1 && number <= frame_count;
}

// The number must have passed is_slot, as there is no check here; frame 1 is element 0.
Frame& slot(int number) {
    return frames[number - 1];
}

/// The frame that a name stands for. A zone without a machine axis file has the common axes.
Result<FrameMatrices> rep_define_named(std::string_view name) {
    if (name == "CAO" || name == "CAD") return FrameMatrices{};
    if (name != "MACHINE") return rep_read_file(name);

    // A machine file that exists but cannot be read is a failure, unlike one that is absent.
    const std::string file = geo_file_name(FileType::FRAVEL_AXIS_SYSTEM, "").text;
    return dir_exists(file) ? rep_read_file(file) : FrameMatrices{};
}

void relate_to_calculation_frame(Frame& frame) {
    const Frame& calculation = slot(FRAME_CALCUL);
    if (!frame.is(FRF_VALID) || !calculation.is(FRF_VALID)) return;
    // Both products pass through the common coordinates: out of one frame by its matrix, then into
    // the other by that one's inverse.
    frame.to_calc = geo_product(frame.matrices.matrix, calculation.matrices.inverse);
    frame.from_calc = geo_product(calculation.matrices.matrix, frame.matrices.inverse);
    frame.mark(FRF_CALC, geo_matrix_equal(frame.to_calc, geo_identity()));
}

/// Brings the conversions up to date after a frame has changed.
void rep_update(int number) {
    // Loading the machine frame comes back into this function with FRAME_MACHINE, which this test
    // lets through, so the recursion ends there. After a failed load, the next update of another
    // frame tries again.
    if (number != FRAME_MACHINE && !slot(FRAME_MACHINE).is(FRF_VALID)) {
        // A machine frame that cannot be read stays invalid, which only its own users notice.
        static_cast<void>(rep_define_file(FRAME_MACHINE, "MACHINE"));
    }
    if (number != FRAME_CALCUL) return relate_to_calculation_frame(slot(number));
    // `calculation.matrices` enters the products of all frames, so a new calculation frame makes
    // all of them out of date.
    for (Frame& frame : frames) relate_to_calculation_frame(frame);
}

/// Scales a frame's coordinates, then updates as `rep_update` does.
void rep_update_scaled(int number, double scale) {
    FrameMatrices& matrices = slot(number).matrices;
    // The scale is undone before the frame's own matrix and restored after its inverse, so the two
    // stay inverse to each other. With scale 1000, a coordinate of 1000 counts as 1 when the
    // matrix is applied.
    matrices.matrix = geo_product(geo_scaling(static_cast<float>(1 / scale)), matrices.matrix);
    matrices.inverse = geo_product(matrices.inverse, geo_scaling(static_cast<float>(scale)));
    rep_update(number);
}

// Must run before rep_update, which skips frames that are not marked valid.
void load(Frame& frame, const FrameMatrices& matrices) {
    frame.matrices = matrices;
    frame.flags |= FRF_DEFINED | FRF_VALID;
    frame.mark(FRF_IDENTITY, geo_matrix_equal(matrices.matrix, geo_identity()));
}

bool can_convert(int number) {
    return is_slot(number) && slot(number).is(FRF_VALID) && slot(FRAME_CALCUL).is(FRF_VALID);
}

using Direction = Matrix Frame::*;
using Transform = Vec3 (*)(Vec3, const Matrix&);

/// Unlike an entry of an array, a single entry exactly at the separator threshold is converted.
Result<Vec3> convert_one(int number, Direction direction, Transform transform, Vec3 entry) {
    if (!can_convert(number)) return WF_ERROR;
    const Frame& frame = slot(number);
    // Returning the entry itself for a coinciding frame also avoids rounding it through a matrix
    // that is only nearly the identity.
    if (frame.is(FRF_CALC) || entry.x > separator_threshold) return entry;
    return transform(entry, frame.*direction);
}

WfError convert_all(int number, Direction direction, Transform transform, std::span<Vec3> entries) {
    // Checked once before the loop, so a failure leaves the whole span unconverted. An empty span
    // still fails when a frame is invalid.
    if (!can_convert(number)) return WF_ERROR;
    const Frame& frame = slot(number);
    if (frame.is(FRF_CALC)) return WF_OK;
    for (Vec3& entry : entries) {
        if (!is_separator(entry)) entry = transform(entry, frame.*direction);
    }
    return WF_OK;
}

}  // namespace

// The slot is not reserved: until a definition succeeds, further calls return the same number.
Result<int> rep_free_slot() {
    for (int number = FRAME_CALCUL + 1; number <= frame_count; ++number) {
        if (!slot(number).is(FRF_DEFINED)) return number;
    }
    return WF_ERROR;
}

WfError rep_define_file(int frame, std::string_view name) {
    return rep_define_file_scaled(frame, 1, name);
}

WfError rep_define_file_scaled(int frame, double scale, std::string_view name) {
    // Rejects zero, subnormal, infinite and NaN scales, for which 1 / scale or the products would
    // be unusable. This comes before the file is read, so the frame keeps its old definition.
    if (!is_slot(frame) || !std::isnormal(scale)) return WF_ERROR;
    const Result<FrameMatrices> matrices = rep_define_named(name);
    if (!matrices) {
        // The slot stays in use but cannot convert until it is defined again; for the calculation
        // frame, this stops the conversions of all frames.
        slot(frame).mark(FRF_VALID, false);
        return WF_ERROR;
    }
    load(slot(frame), *matrices);
    rep_update_scaled(frame, scale);
    return WF_OK;
}

// The caller's two matrices must be inverse to each other, since to_calc and from_calc are built
// from different ones.
WfError rep_define_matrices(int frame, const FrameMatrices& matrices) {
    if (!is_slot(frame)) return WF_ERROR;
    load(slot(frame), matrices);
    rep_update(frame);
    return WF_OK;
}

Result<Matrix> rep_get_to_calc(int frame) {
    if (!can_convert(frame)) return WF_ERROR;
    return slot(frame).to_calc;
}

Result<Matrix> rep_get_from_calc(int frame) {
    if (!can_convert(frame)) return WF_ERROR;
    return slot(frame).from_calc;
}

Result<Vec3> rep_point_to_calc(int frame, Vec3 point) {
    return convert_one(frame, &Frame::to_calc, geo_xform_point, point);
}

Result<Vec3> rep_point_from_calc(int frame, Vec3 point) {
    return convert_one(frame, &Frame::from_calc, geo_xform_point, point);
}

Result<Vec3> rep_vector_to_calc(int frame, Vec3 vector) {
    return convert_one(frame, &Frame::to_calc, geo_xform_vector, vector);
}

Result<Vec3> rep_vector_from_calc(int frame, Vec3 vector) {
    return convert_one(frame, &Frame::from_calc, geo_xform_vector, vector);
}

WfError rep_points_to_calc(int frame, std::span<Vec3> points) {
    return convert_all(frame, &Frame::to_calc, geo_xform_point, points);
}

WfError rep_points_from_calc(int frame, std::span<Vec3> points) {
    return convert_all(frame, &Frame::from_calc, geo_xform_point, points);
}

WfError rep_vectors_to_calc(int frame, std::span<Vec3> vectors) {
    return convert_all(frame, &Frame::to_calc, geo_xform_vector, vectors);
}

WfError rep_vectors_from_calc(int frame, std::span<Vec3> vectors) {
    return convert_all(frame, &Frame::from_calc, geo_xform_vector, vectors);
}

}  // namespace fravel::foundation
