// Points and boxes of the part in other axes: the work zone's global transform, and the frames.
#pragma once

#include "foundation/space/box.hpp"
#include "foundation/space/vec.hpp"
#include "support/axes/defmat.hpp"

namespace fravel::support {

/// The optional rotation of a whole work zone.
struct GlobalTransform {
    bool on = false;
    Matrix3 forward = idmat();
    Matrix3 inverse = idmat();
};

/// Reads $FRVZONE/transfrm.dat; off when it is missing. A malformed one throws `platform::IoError`.
[[nodiscard]] GlobalTransform litran();

/// The point through the forward matrix, when the transform is on.
[[nodiscard]] Vec3 apltrn(const GlobalTransform& transform, Vec3 point);

/// The point through the inverse matrix, when the transform is on.
[[nodiscard]] Vec3 aplinv(const GlobalTransform& transform, Vec3 point);

/// Switches the transform off.
inline void suptrn(GlobalTransform& transform) {
    transform.on = false;
}

/// A point of the frame in the calculation frame. It stays as it is when it is a separator or a
/// frame is not valid.
[[nodiscard]] Vec3 trprep(Vec3 point, int frame);

/// The reverse of `trprep`.
[[nodiscard]] Vec3 trprei(Vec3 point, int frame);

/// What `encrep` and `gbencdm` start from: any point widens it.
inline constexpr Box box_of_nothing{{999999, -999999}, {999999, -999999}, {999999, -999999}};

/// Widens the box by the point.
constexpr void encpt(Vec3 point, Box& box) {
    box.include(point);
}

/// The box of the calculation frame around a box of the frame.
[[nodiscard]] Box encrep(const Box& box, int frame);

}  // namespace fravel::support
