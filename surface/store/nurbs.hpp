// A NURBS surface, and its records in nurbs.res.
#pragma once

#include <cstddef>
#include <vector>

#include "foundation/space/vec.hpp"
#include "platform/io/direct_file.hpp"
#include "surface/shapes/curve.hpp"
#include "surface/shapes/range.hpp"
#include "surface/store/pole_store.hpp"

namespace fravel::surface {

/// The u or the v half of a NURBS surface.
struct NurbsDirection {
    int pole_count = 0;
    int degree = 0;
    int rational_flag = 0;  ///< 1 in either direction makes the surface rational.
    Range range;
    std::vector<float> knots;

    /// Check it where the file and line can still be named.
    [[nodiscard]] bool is_sound() const { return knots_fit(knots, degree, pole_count); }

    /// The parameters under the poles, for sound knots; the evaluation holds others on its ends.
    [[nodiscard]] Range covered() const { return {knots[degree], knots[pole_count]}; }
};

/// How the curve pass treats the trimming curves of a surface whose parameters were normalised.
struct TrimTransform {
    Vec2 offset;         ///< A trimming point becomes (point + offset) times the factor.
    Vec2 factor{1, 1};   ///< For u and for v.
    float v_aspect = 1;  ///< The u range over the v range, for `nbptuv`.
};

/// Type 9. Its poles are the grid of a `PoleStore`.
struct NurbsDescription {
    NurbsDirection u;
    NurbsDirection v;
    TrimTransform trim;  ///< Not part of the records.

    [[nodiscard]] bool is_rational() const { return u.rational_flag == 1 || v.rational_flag == 1; }
    [[nodiscard]] ParameterBox box() const { return {u.range, v.range}; }
    [[nodiscard]] ParameterBox covered() const { return {u.covered(), v.covered()}; }
};

inline constexpr std::size_t nurbs_record_length = 16;

/// Writes the description and its poles after `last_record`; returns the last record written.
[[nodiscard]] int ecnurb(platform::DirectFile& file, int last_record, const NurbsDescription& nurbs,
                         const PoleStore& poles);

/// Reads what `ecnurb` wrote after `last_record`, the poles into `poles`. Throws `IoError` when the
/// records are missing or do not make a surface.
[[nodiscard]] NurbsDescription read_nurbs_records(platform::DirectFile& file, int last_record,
                                                  PoleStore& poles);

}  // namespace fravel::surface
