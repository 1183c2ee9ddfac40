// The user's length unit and the work zone's scale factor and gap. The unit and the scale are read
// at the first call and kept for the whole process; the gap is read at each call. A `zone.inf` that
// exists and cannot be read is fatal, and so is an absurd scale.
#pragma once

namespace fravel::support {

enum class LengthUnit { millimetres = 1, inches = 2 };

struct ZoneUnits {
    LengthUnit unit = LengthUnit::millimetres;
    float scale = 1;
};

/// The unit that FRVUNITS names: inches for exactly "inch".
[[nodiscard]] LengthUnit iunite();

/// The zone's scale factor; 1 when it has none, or none above 0. One that no part can have, below
/// 0.001 or above 1000, is fatal.
[[nodiscard]] float echzon();

/// The unit and the scale factor.
[[nodiscard]] ZoneUnits liunite();

/// Whether a factor that multiplies the lengths of a part is one that a part can have, from 0.001
/// to 1000. Lengths are kept to 0.001 mm and refused from a million on: a smaller factor takes a
/// millimetre of the part below that resolution, and a larger one a metre of it to a million.
[[nodiscard]] bool is_plausible_scale(double factor);

/// The factor from millimetres to the unit.
[[nodiscard]] constexpr float facuni(LengthUnit unit) {
    return unit == LengthUnit::inches ? 0.03937008F : 1.0F;
}

/// The factor from a length of the calculation to the one shown to the user.
[[nodiscard]] constexpr float facaff(ZoneUnits units) {
    return facuni(units.unit) / units.scale;
}

/// The unit of a code: inches for 2, millimetres for any other.
[[nodiscard]] constexpr LengthUnit iunnor(int code) {
    return code == 2 ? LengthUnit::inches : LengthUnit::millimetres;
}

/// The zone's gap, which adds to every allowance; 0 when it has none.
[[nodiscard]] float ligap();

/// Stores the zone's gap. A failure throws `platform::IoError`.
void ecgap(float gap);

}  // namespace fravel::support
