// The text form in which revreg.res hands a store surface from one program to the next. A block is
// a line with its type and a line with its words; a simple curve is a line with its negated type,
// then its data. A surface is its block followed by its curves.
//
// The writer calls `ecsurf`, then `TrimPointFile::ecrest`. The reader takes the first type line
// itself and calls `chsurf`.
#pragma once

#include "platform/io/text_file.hpp"
#include "surface/files/trim_points.hpp"
#include "surface/shapes/curve.hpp"
#include "surface/store/blocks.hpp"
#include "surface/store/store_surface.hpp"

namespace fravel::surface {

/// Writes a surface with its curves.
void ecsurf(platform::TextWriter& file, const StoreSurface& surface);

/// Writes a curve of the store: a composite with its members, or a single one.
void ecsrev(platform::TextWriter& file, const SurfaceStore& store, StoreBlock curve);

/// Writes a segment, or an arc with its frame.
void eccrbb(platform::TextWriter& file, const SurfaceStore& store, StoreBlock curve);

/// Writes a simple curve under its type line.
void eccrbb(platform::TextWriter& file, const SimpleCurve& curve);

/// Writes one block.
void ecrblc(platform::TextWriter& file, const SurfaceStore& store, StoreBlock block);

/// Writes the data of a simple curve; a type without a text form is fatal.
void eccorb(platform::TextWriter& file, const SimpleCurve& curve);

/// Writes a Bezier curve of type 1, as `eccr6`.
void eccr1(platform::TextWriter& file, const SimpleCurve& curve);

/// Writes a (u,v) polyline.
void eccr2(platform::TextWriter& file, const SimpleCurve& curve);

/// Writes a power-basis curve, as `eccr6`.
void eccr4(platform::TextWriter& file, const SimpleCurve& curve);

/// Writes a power-basis curve with its range.
void eccr5(platform::TextWriter& file, const SimpleCurve& curve);

/// Writes the count and the poles.
void eccr6(platform::TextWriter& file, const SimpleCurve& curve);

/// Writes a NURBS curve.
void eccr9(platform::TextWriter& file, const SimpleCurve& curve);

struct LoadedSurface {
    StoreSurface surface;
    TrimRecords trim;
};

/// Loads a surface of type 11 or 13, whose type line has been read, and its trim record line. Any
/// other type is fatal; a text that is cut off or malformed throws `IoError`.
[[nodiscard]] LoadedSurface chsurf(platform::TextReader& file, EntityType type);

/// Loads a surface of revolution and its generatrix.
[[nodiscard]] StoreSurface chsrev(platform::TextReader& file);

/// Loads a composite curve and its members.
[[nodiscard]] StoreBlock chccmp(platform::TextReader& file, SurfaceStore& store);

/// Loads the words of a block that has been allocated; for an arc also its frame.
void chcrba(platform::TextReader& file, SurfaceStore& store, StoreBlock block, StoreType type);

/// Reads a line of words into a block; fatal when they are of another type.
void libloc(platform::TextReader& file, SurfaceStore& store, StoreBlock block, StoreType type);

/// The member count in the composite's line of words that comes next, which stays to be read.
[[nodiscard]] int lincmp(platform::TextReader& file);

/// Loads the data of a simple curve; a type without a text form is fatal.
[[nodiscard]] SimpleCurve chcorb(platform::TextReader& file, EntityType type);

/// Loads what `eccr1` wrote.
[[nodiscard]] SimpleCurve chcr1(platform::TextReader& file);

/// Loads what `eccr2` wrote.
[[nodiscard]] SimpleCurve chcr2(platform::TextReader& file);

/// Loads what `eccr4` wrote.
[[nodiscard]] SimpleCurve chcr4(platform::TextReader& file);

/// Loads what `eccr5` wrote.
[[nodiscard]] SimpleCurve chcr5(platform::TextReader& file);

/// Loads what `eccr6` wrote.
[[nodiscard]] SimpleCurve chcr6(platform::TextReader& file);

/// Loads what `eccr9` wrote.
[[nodiscard]] SimpleCurve chcr9(platform::TextReader& file);

}  // namespace fravel::surface
