// The curve that the curve pass is working on, and the pieces that it falls into.
#pragma once

#include <cstddef>
#include <optional>

#include "foundation/space/vec.hpp"
#include "platform/io/text_file.hpp"
#include "surface/files/simple_curves.hpp"
#include "surface/files/srflire.hpp"

namespace fravel::surface {

/// A stretch of a curve that gets its own number of points.
struct Piece {
    std::size_t index = 0;  ///< Which segment of a polyline it is.
    Range range;
};

/// How the knot spans at the ends of a NURBS curve's range are taken.
enum class EndSpans { cut, whole };

class PassCurve {
public:
    /// Reads the data under `header`. An arc goes into the store until `release`.
    PassCurve(platform::TextReader& file, const EntityHeader& header, NurbsReading reading,
              SurfaceStore& store, platform::TextWriter* messages);

    void release();

    [[nodiscard]] bool is_polyline() const;

    /// Whether it is a polyline or a NURBS curve, which may have any number of pieces.
    [[nodiscard]] bool is_chain() const;

    [[nodiscard]] std::size_t piece_count() const;

    /// Nothing for a piece without length in its parameter, or outside the curve's range.
    [[nodiscard]] std::optional<Piece> piece(std::size_t index, EndSpans end_spans) const;

    /// The point of a piece at a parameter, without the scale factor.
    [[nodiscard]] Vec3d calpoc(const Piece& piece, double t) const;

private:
    [[nodiscard]] std::optional<Range> knot_span(std::size_t index, EndSpans end_spans) const;

    SurfaceStore& store_;
    std::optional<StoredArc> arc_;
    SimpleCurve simple_;
};

}  // namespace fravel::surface
