// Surfaces of revolution, ruled surfaces and their curves, from a surface file into the store.
// What the store or its text form cannot hold throws the `IoError` that names the file and the
// line.
#pragma once

#include <variant>

#include "platform/io/text_file.hpp"
#include "surface/files/simple_curves.hpp"
#include "surface/shapes/entity.hpp"
#include "surface/store/store_surface.hpp"

namespace fravel::surface {

/// Reads the data of a surface of type 11 or 13, up to its trimming curves; any other is fatal.
[[nodiscard]] StoreSurface lisrfa(platform::TextReader& file, EntityType type, float value,
                                  EndKnots end_knots = EndKnots::clamped);

/// Reads a surface of revolution.
[[nodiscard]] StoreSurface lirev(platform::TextReader& file, EndKnots end_knots);

/// Reads a ruled surface.
[[nodiscard]] StoreSurface lireg(platform::TextReader& file, EndKnots end_knots);

/// A curve as it was read: a block of the store, or a simple curve.
using CurveReference = std::variant<StoreBlock, SimpleCurve>;

/// Reads a whole curve entity.
[[nodiscard]] CurveReference licrba(platform::TextReader& file, SurfaceStore& store,
                                    EndKnots end_knots = EndKnots::clamped);

/// Reads the data of a curve of any type.
[[nodiscard]] CurveReference licrbt(platform::TextReader& file, SurfaceStore& store,
                                    const EntityHeader& header, EndKnots end_knots);

/// Reads the data of a curve that is no composite; an unknown type is fatal.
[[nodiscard]] CurveReference licorb(platform::TextReader& file, SurfaceStore& store,
                                    const EntityHeader& header, EndKnots end_knots);

/// Reads the members of a composite curve, which must be arcs and segments.
[[nodiscard]] StoreBlock liccmp(platform::TextReader& file, SurfaceStore& store, int member_count);

/// Reads the data of an arc and its frame.
[[nodiscard]] StoreBlock liarc(platform::TextReader& file, SurfaceStore& store);

/// Reads the data of a segment.
[[nodiscard]] StoreBlock lisegm(platform::TextReader& file, SurfaceStore& store);

struct StoredArc {
    StoreBlock block = 0;
    Range range;
};

/// `liarc`, with the arc's angles.
[[nodiscard]] StoredArc licr14(platform::TextReader& file, SurfaceStore& store);

}  // namespace fravel::surface
