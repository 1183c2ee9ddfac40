/*
 * Shared helpers for the work files: opening them so that an absent file is an empty optional,
 * testing announced counts against the bytes left, and the body of a piece, whose writer and
 * reader must agree on the order of ranges, flag with count, and trim entries.
 */
#include "surface/handover/records.hpp"

#include <utility>

#include "platform/io/text.hpp"
#include "support/text/fichfuns.hpp"

namespace fravel::surface {

std::optional<platform::TextReader> open_text_work_file(std::string_view name) {
    if (!support::exific(name)) return std::nullopt;
    return support::require_opensq(name);
}

std::optional<platform::UnformattedReader> open_work_file(std::string_view name) {
    Result<platform::UnformattedReader> file = support::ouvunf(name);
    if (!file) return std::nullopt;
    return *std::move(file);
}

bool is_exhausted(platform::TextReader& file) {
    while (const std::optional<std::string_view> line = file.next_line()) {
        if (platform::trim(*line).empty()) continue;
        // The line just read belongs to the caller, so it is put back; the blank lines before it
        // stay consumed.
        file.backspace();
        return false;
    }
    return true;
}

void require_records(const platform::UnformattedReader& file, std::int64_t count, std::size_t size,
                     std::string_view what) {
    // A record carries a four-byte length before and after its data, so 12 bytes take 20 in the
    // file, and 100 bytes left hold 5 such records. Dividing the bytes left, rather than
    // multiplying the count, cannot overflow.
    const auto framed = static_cast<std::int64_t>(size + 2 * sizeof(std::int32_t));
    if (count < 0 || count > file.bytes_left() / framed) {
        file.fail(platform::format_text("%d records with %s", count, what));
    }
}

void write_piece_body(platform::UnformattedWriter& file, const SurfacePiece& piece) {
    file.write(piece.box);
    file.write(std::int32_t{piece.is_trimmed() ? 1 : 0},
               static_cast<std::int32_t>(piece.trim.size()));
    write_each(file, piece.trim);
}

SurfacePiece read_piece_body(platform::UnformattedReader& file,
                             const SurfaceAttributes& attributes) {
    SurfacePiece piece{.attributes = attributes};
    file.read("the ranges of a piece", piece.box);
    std::int32_t trim_flag = 0;
    std::int32_t count = 0;
    file.read("the trim flag and count", trim_flag, count);
    if (trim_flag != (count > 0 ? 1 : 0)) file.fail("a trim flag that agrees with its count");
    read_each(file, count, "a trim point", piece.trim);
    if (!is_sound(piece)) file.fail("a piece made of numbers");
    return piece;
}

// Two codes fold into each patch type, so a caller that needs to know about ranges of the patch's
// own must look at the raw code, as libsurf does.
std::optional<EntityType> patch_type_of(std::int32_t code) {
    using enum EntityType;
    switch (EntityType{code}) {
        case BezierPoles:
        case BezierPatch: return BezierPatch;
        case PowerPatch:
        case PowerPatchRange: return PowerPatch;
        default: return std::nullopt;
    }
}

}  // namespace fravel::surface
