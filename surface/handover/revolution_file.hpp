// revreg.res and revreg.rst: surfaces of revolution and ruled surfaces in the text form of the
// store, and their trim points. Each is one piece (`piece.hpp`).
#pragma once

#include <optional>
#include <span>

#include "platform/io/text_file.hpp"
#include "surface/files/trim_points.hpp"
#include "surface/handover/piece.hpp"

namespace fravel::surface {

class RevolutionWriter {
public:
    /// A file that cannot be created is a fatal error.
    RevolutionWriter();

    /// The surface carries its own value. The contour is empty for an untrimmed one.
    void write(const StoreSurface& surface, const SurfaceAttributes& attributes,
               std::span<const Vec3> contour);

    void close();

private:
    platform::TextWriter text_;
    TrimPointFile trim_points_;
};

class RevolutionReader {
public:
    RevolutionReader();

    /// Loads a `StoreSurface` of type 11 or 13. The piece's v range ascends.
    [[nodiscard]] std::optional<SurfacePiece> next(CurrentSurface& surface);

private:
    std::optional<platform::TextReader> text_;
    std::optional<TrimPointFile> trim_points_;
};

}  // namespace fravel::surface
