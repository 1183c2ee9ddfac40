#pragma once

#include <algorithm>

#include "foundation/space/vec.hpp"

namespace fravel::surface {

/// The run of a parameter: two reals, as files hold them. Unlike an `Interval` it may run
/// backwards.
struct Range {
    float start = 0;
    float end = 1;

    [[nodiscard]] constexpr double span() const { return double{end} - start; }
    [[nodiscard]] constexpr double middle() const { return at(0.5); }

    /// The parameter at a fraction of the way.
    [[nodiscard]] constexpr double at(double fraction) const { return start + fraction * span(); }

    [[nodiscard]] constexpr Range ascending() const {
        return {std::min(start, end), std::max(start, end)};
    }

    friend constexpr bool operator==(Range, Range) = default;
};

/// The parameters of a surface or of a piece of it: four reals in the order u0, u1, v0, v1.
struct ParameterBox {
    Range u;
    Range v;

    [[nodiscard]] constexpr Vec2 centre() const { return {u.middle(), v.middle()}; }

    friend constexpr bool operator==(const ParameterBox&, const ParameterBox&) = default;
};

}  // namespace fravel::surface
