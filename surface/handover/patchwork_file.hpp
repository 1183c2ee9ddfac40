// miss.res: patchwork surfaces, each whole and then as its pieces (`piece.hpp`).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/io/unformatted_file.hpp"
#include "surface/handover/piece.hpp"

namespace fravel::surface {

/// For each surface: `begin_surface`, its patches with the u index running fastest, its pieces and
/// `end_surface`.
class PatchworkWriter {
public:
    PatchworkWriter();

    /// Takes the breakpoints and the size of the grid.
    void begin_surface(const Patchwork& patchwork, const SurfaceAttributes& attributes);

    void write(const Patch& patch);
    void write(const SurfacePiece& piece);
    void end_surface(const SurfaceAttributes& attributes);

    void close() { file_.close(); }

private:
    void write_header(const SurfaceAttributes& attributes, std::int32_t role);

    platform::UnformattedWriter file_;
    std::int32_t nu_ = 0;
    std::int32_t nv_ = 0;
    float value_ = 0;
};

class PatchworkReader {
public:
    PatchworkReader();

    /// Loads a `Patchwork` of type 20.
    [[nodiscard]] std::optional<SurfacePiece> next(CurrentSurface& surface);

private:
    std::optional<platform::UnformattedReader> file_;
    bool inside_surface_ = false;
};

}  // namespace fravel::surface
