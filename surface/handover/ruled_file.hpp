// stab.res: ruled and tabulated surfaces, each as its two generatrices and then its pieces
// (`piece.hpp`).
#pragma once

#include <optional>

#include "platform/io/unformatted_file.hpp"
#include "surface/handover/piece.hpp"

namespace fravel::surface {

class RuledWriter {
public:
    RuledWriter();

    void begin_surface(const GeneratrixLists& lists, const SurfaceAttributes& attributes);

    /// A piece of the surface begun last.
    void write(const SurfacePiece& piece);

    void close() { file_.close(); }

private:
    platform::UnformattedWriter file_;
};

class RuledReader {
public:
    RuledReader();

    /// Loads `GeneratrixLists`.
    [[nodiscard]] std::optional<SurfacePiece> next(CurrentSurface& surface);

private:
    std::optional<platform::UnformattedReader> file_;
    bool has_surface_ = false;
};

}  // namespace fravel::surface
