// surface.res: polynomial patches, each with one piece (`piece.hpp`).
//
// The file lists the poles with the patch's second parameter running fastest, and each trim point
// as v, u. Both stay inside this module.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/records/fichbin.hpp"
#include "surface/handover/piece.hpp"

namespace fravel::surface {

inline constexpr std::string_view patch_file_name = "$TMP/surface.res";

/// Where the parameters of a patch run.
enum class PatchRanges {
    unit,  ///< From 0 to 1.
    /// Over the box of its piece, for a power-basis patch that was given ranges of its own; a
    /// trimmed piece's box may be narrowed to its limits within them.
    own,
};

class PatchWriter {
public:
    /// Creates the file.
    [[nodiscard]] static PatchWriter cresurf();

    /// The piece's u is the patch's first parameter.
    void write(const Patch& patch, const SurfacePiece& piece,
               PatchRanges ranges = PatchRanges::unit);

    void close();

private:
    explicit PatchWriter(foundation::Unit file) : file_(std::move(file)) {}

    void begin_record();

    foundation::Unit file_;
};

class PatchReader {
public:
    PatchReader();

    /// Loads a `Patch` of type 2 or 4. The file is closed at its end, and stays.
    [[nodiscard]] std::optional<SurfacePiece> next(CurrentSurface& surface);

private:
    /// Reads one patch with its piece.
    [[nodiscard]] SurfacePiece libsurf(foundation::Unit& file, CurrentSurface& surface);

    std::optional<foundation::Unit> file_;
    std::int64_t records_read_ = 0;
};

}  // namespace fravel::surface
