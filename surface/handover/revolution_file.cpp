/*
 * Passes surfaces from a writer to a reader through two files: a text file with the attributes and
 * the surface, and a record file with the trim points. Each write appends one surface, and close
 * finishes both files. Each call of next takes the parts back in the order they were written; the
 * record numbers that come with the loaded surface say which trim points to fetch. The surface
 * goes to the caller's CurrentSurface, and the rest is returned as the piece.
 */
#include "surface/handover/revolution_file.hpp"

#include <utility>

#include "foundation/records/fichbin.hpp"
#include "platform/io/stop.hpp"
#include "platform/io/text.hpp"
#include "support/run/errfuns.hpp"
#include "support/text/fichfuns.hpp"
#include "surface/files/srfcharg.hpp"
#include "surface/handover/records.hpp"

namespace fravel::surface {
namespace {

constexpr std::string_view text_name = "$TMP/revreg.res";
constexpr std::string_view trim_name = "$TMP/revreg.rst";

platform::TextWriter create_text() {
    constexpr int unit = 58;
    auto file = support::opensq(text_name, support::WriteMode::create);
    if (!file) support::errfat("main", "erreur d'ouverture du fichier revreg.res, unite %", {unit});
    return *std::move(file);
}

TrimPointFile create_trim_points() {
    constexpr int unit = 57;
    // The reader opens its existing file by the same ouvrst call, so a leftover one is removed
    // first. The result is dropped because there may be nothing to delete.
    static_cast<void>(foundation::fb_delete_f(trim_name));
    std::optional<TrimPointFile> file = TrimPointFile::ouvrst(trim_name);
    if (!file) support::errfat("main", "erreur d'ouverture du fichier revreg.rst, unite %", {unit});
    return *std::move(file);
}

/// Reads the limits of a piece.
Polyline licres(TrimPointFile& file, TrimRecords records) {
    Polyline trim;
    if (!records.has_trim()) return trim;
    // Both ends count: records 5 to 8 give four points.
    for (int record = records.first; record <= records.last; ++record) {
        const std::optional<Vec2> entry = file.lirsdt(record);
        if (!entry) {
            throw platform::IoError(trim_name, platform::format_text("record %d", record),
                                    "expected a trim point");
        }
        trim.push_back(*entry);
    }
    return trim;
}

}  // namespace

RevolutionWriter::RevolutionWriter() : text_(create_text()), trim_points_(create_trim_points()) {}

void RevolutionWriter::write(const StoreSurface& surface, const SurfaceAttributes& attributes,
                             std::span<const Vec3> contour) {
    const Vec3 reference = attributes.reference;
    text_.write_list(attributes.offset, reference.x, reference.y, reference.z, attributes.number,
                     attributes.scale);
    ecsurf(text_, surface);
    trim_points_.ecrest(text_, contour);
}

void RevolutionWriter::close() {
    text_.close();
    trim_points_.close();
}

RevolutionReader::RevolutionReader() : text_(open_text_work_file(text_name)) {
    // Without the text file there are no surfaces, and next returns nothing; once it exists, the
    // trim file must open too.
    if (!text_) return;
    trim_points_ = TrimPointFile::ouvrst(trim_name);
    if (!trim_points_) throw platform::IoError(trim_name, "cannot open");
}

std::optional<SurfacePiece> RevolutionReader::next(CurrentSurface& surface) {
    if (!text_ || !trim_points_ || is_exhausted(*text_)) return std::nullopt;

    SurfacePiece piece;
    auto& [value, offset, reference, number, scale] = piece.attributes;
    text_->read("the attributes of a surface", offset, reference.x, reference.y, reference.z,
                number, scale);
    int type = 0;
    text_->read("the type of a surface", type);
    LoadedSurface loaded = chsurf(*text_, EntityType{type});
    // This is tested for untrimmed surfaces as well. Records 5 to 5 pass, 5 to 4 do not.
    if (loaded.trim.last < loaded.trim.first) text_->fail("the first and the last trim record");

    const SurfaceParameters parameters = chprms(loaded.surface);
    // The attribute line leaves the value out, so it comes from the surface; the name is bound to
    // the piece's own member.
    value = parameters.value;
    // Only v is put in order: 3 to 1 becomes 1 to 3, while u keeps its direction.
    piece.box = {parameters.box.u, parameters.box.v.ascending()};
    piece.trim = licres(*trim_points_, loaded.trim);
    if (!is_sound(piece)) text_->fail("a surface made of numbers");
    // The move comes last, since the parameters had to be taken from the loaded surface first.
    surface.load(std::move(loaded.surface));
    return piece;
}

}  // namespace fravel::surface
