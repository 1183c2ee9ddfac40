// What surfprep hands to facetmk, whatever the work file (docs/surfprep.md gives the layouts).
//
// Each file has a writer and a reader. A writer creates its file anew, and throws
// `platform::IoError` when it cannot write; close it before anything vouches for the run. A reader
// of surfaces has one operation:
//
//     CurrentSurface surface(Swap::off, PoleStore("$TMP/pol.tmp"));
//     NurbsReader reader;
//     while (std::optional<SurfacePiece> piece = reader.next(surface)) ...
//
// `next` loads the piece's shape into the surface, unless the piece before had the same; the scale
// factor and the offset state are left to the caller. It yields nothing once the file is absent,
// empty or ends between two surfaces, and throws `platform::IoError` when the file ends inside a
// surface or is damaged.
#pragma once

#include <cstdint>

#include "foundation/space/vec.hpp"
#include "surface/evaluation/calpo.hpp"
#include "surface/shapes/range.hpp"

namespace fravel::surface {

/// What goes with every surface: seven words, in the order of the work files.
struct SurfaceAttributes {
    float value = 0;   ///< The allowance: the header's value plus the activation entry's factor.
    float offset = 0;  ///< Along dP/du x dP/dv, in the u and v of the piece.
    Vec3 reference = no_reference;  ///< Still to be tested only while its x is under 9000.
    std::int32_t number = 0;        ///< The entity's record in the surface base.
    float scale = 1;

    friend constexpr bool operator==(const SurfaceAttributes&, const SurfaceAttributes&) = default;
};

/// A part of a surface that is sampled on its own. u and v are those of a `CurrentSurface` with
/// `Swap::off`.
struct SurfacePiece {
    SurfaceAttributes attributes;
    ParameterBox box;

    /// The limits, with separators between them, which enclose the piece by the even-odd rule.
    /// Empty when the piece is its whole box.
    Polyline trim;

    [[nodiscard]] bool is_trimmed() const { return !trim.empty(); }

    friend bool operator==(const SurfacePiece&, const SurfacePiece&) = default;
};

/// Whether every real of the piece is a number worth working on.
[[nodiscard]] bool is_sound(const SurfacePiece& piece);

/// Where the piece takes points of its surface: its box, ascending, widened to hold its limits.
[[nodiscard]] ParameterBox domain_of(const SurfacePiece& piece);

/// Whether a `domain_of` a piece lies within the parameters of its surface, but for what rounding
/// adds: 1% of the surface's span, and 0.001 at least. Past its ends a surface is held on them, or
/// carried on: there a piece's sample would see a surface that is not there, and its model would be
/// coarser than the surface needs, empty, or material that does not exist.
[[nodiscard]] bool lies_on(const ParameterBox& domain, const ParameterBox& surface);

}  // namespace fravel::surface
