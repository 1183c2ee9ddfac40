// nurbs.res and nurbs.dat: NURBS surfaces and their trim points in direct records, and one line of
// text for each piece (`piece.hpp`).
#pragma once

#include <optional>

#include "platform/io/direct_file.hpp"
#include "platform/io/text_file.hpp"
#include "surface/handover/piece.hpp"

namespace fravel::surface {

class NurbsWriter {
public:
    NurbsWriter();

    void begin_surface(const NurbsDescription& nurbs, const PoleStore& poles);

    /// A piece of the surface begun last.
    void write(const SurfacePiece& piece);

    void close();

private:
    platform::TextWriter lines_;
    platform::DirectFile records_;
    int last_record_ = 0;
    int surface_id_ = 0;  ///< The record before the surface's description.
};

class NurbsReader {
public:
    NurbsReader();

    /// Loads a `NurbsDescription`.
    [[nodiscard]] std::optional<SurfacePiece> next(CurrentSurface& surface);

    /// Whether the piece read last came with a description of its own, not that of the piece
    /// before.
    [[nodiscard]] bool has_loaded_surface() const { return has_loaded_surface_; }

private:
    /// Loads the description that follows record `id`, unless it is the one loaded last.
    void linurbs(platform::DirectFile& records, int id, CurrentSurface& surface);

    std::optional<platform::TextReader> lines_;
    std::optional<platform::DirectFile> records_;
    std::optional<int> loaded_id_;
    bool has_loaded_surface_ = false;
};

}  // namespace fravel::surface
