/*
 * Passes surface pieces from a writer to a reader through two work files: a text line for each
 * piece, and numbered records with the surface descriptions and trim points that the lines refer
 * to. `begin_surface` must precede the `write` calls for its pieces, because they store its id.
 * The reader takes the lines in order and loads a surface when the id changes.
 */
#include "surface/handover/nurbs_file.hpp"

#include <string>
#include <utility>

#include "foundation/names/forfile.hpp"
#include "platform/io/stop.hpp"
#include "platform/io/text.hpp"
#include "platform/os/filesystem.hpp"
#include "support/text/fichfuns.hpp"
#include "surface/handover/records.hpp"

namespace fravel::surface {
namespace {

using platform::Access;
using platform::DirectFile;

constexpr std::string_view lines_name = "$TMP/nurbs.dat";
constexpr std::string_view records_name = "$TMP/nurbs.res";

DirectFile open_records(Access access) {
    const std::string path = foundation::ff_resolve_f(records_name).text;
    // The outcome is dropped because the open below decides whether the file can be used.
    if (access == Access::create) static_cast<void>(platform::vacate_name(path));
    std::optional<DirectFile> file = DirectFile::open(path, access, nurbs_record_length);
    if (!file) throw platform::IoError(path, "cannot open");
    return *std::move(file);
}

/// Reads the limits of a piece.
Polyline licres(DirectFile& records, int first, int last) {
    // Checked before the subtraction sizes the polyline: records 5 to 7 give three entries, while
    // a reversed pair would give no valid size.
    if (first < 1 || last < first || last > records.record_count()) {
        records.fail(last, "the last trim point of a piece");
    }
    Polyline trim(last - first + 1);
    for (Vec2& entry : trim) records.read(first++, "a trim point", entry);
    return trim;
}

}  // namespace

NurbsWriter::NurbsWriter()
    : lines_(support::require_opensq(lines_name, support::WriteMode::create)),
      records_(open_records(Access::create)) {}

void NurbsWriter::begin_surface(const NurbsDescription& nurbs, const PoleStore& poles) {
    // The id is the last record number before the description, so it must be kept before `ecnurb`
    // moves the counter on.
    surface_id_ = last_record_;
    last_record_ = ecnurb(records_, last_record_, nurbs, poles);
}

void NurbsWriter::write(const SurfacePiece& piece) {
    // Taken before the loop advances the counter: after record 40, three trim points fill 41 to
    // 43. An untrimmed piece stores 0 for both numbers.
    const int first = piece.is_trimmed() ? last_record_ + 1 : 0;
    for (const Vec2 entry : piece.trim) records_.write(++last_record_, entry);
    const int last = piece.is_trimmed() ? last_record_ : 0;

    const auto& [value, offset, reference, number, scale] = piece.attributes;
    const auto& [u, v] = piece.box;
    // `NurbsReader::next` reads these 15 values in the same order, so both lists must change
    // together.
    lines_.write_list(surface_id_, u.start, u.end, v.start, v.end, piece.is_trimmed() ? 1 : 0,
                      first, last, value, offset, reference.x, reference.y, reference.z, number,
                      scale);
}

void NurbsWriter::close() {
    lines_.close();
    records_.close();
}

NurbsReader::NurbsReader() : lines_(open_text_work_file(lines_name)) {
    // Without this file `records_` stays empty, and `next` returns nothing instead of failing.
    if (support::exific(records_name)) records_ = open_records(Access::read);
}

std::optional<SurfacePiece> NurbsReader::next(CurrentSurface& surface) {
    if (!lines_ || !records_ || is_exhausted(*lines_)) return std::nullopt;

    SurfacePiece piece;
    auto& [value, offset, reference, number, scale] = piece.attributes;
    auto& [u, v] = piece.box;
    int id = 0;
    int trim_flag = 0;
    int first = 0;
    int last = 0;
    lines_->read("the 15 values of a piece", id, u.start, u.end, v.start, v.end, trim_flag, first,
                 last, value, offset, reference.x, reference.y, reference.z, number, scale);
    if (trim_flag != (first != 0 ? 1 : 0)) lines_->fail("a trim flag that agrees with its records");

    linurbs(*records_, id, surface);
    if (trim_flag == 1) piece.trim = licres(*records_, first, last);
    if (!is_sound(piece)) lines_->fail("a piece made of numbers");
    // Every piece that surfprep writes lies between the knots of its surface.
    if (!lies_on(domain_of(piece), surface.shape_if<NurbsDescription>()->covered())) {
        lines_->fail(platform::format_text("the piece of surface %d on its surface", number));
    }
    return piece;
}

void NurbsReader::linurbs(DirectFile& records, int id, CurrentSurface& surface) {
    // Successive pieces of one surface share a single load. The id is remembered here and not in
    // `surface`, so the caller must pass the same `CurrentSurface` each time.
    has_loaded_surface_ = id != loaded_id_;
    if (!has_loaded_surface_) return;
    surface.load(read_nurbs_records(records, id, surface.poles()));
    loaded_id_ = id;
}

}  // namespace fravel::surface
