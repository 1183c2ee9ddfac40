/*
 * Stores each patch with its one piece as a run of records and reads it back: a header of four
 * integers, six attributes, four range ends, one record for each pole, the count of trim entries
 * and one record for each entry. Writer and reader must keep this order in step, since no record
 * names its kind. Both swap the two parameters at the edge of the file, through transposed and
 * exchanged. The reader holds each count against the records left before it sizes memory, and the
 * finished piece against its patch before handing it on.
 */
#include "surface/handover/patch_file.hpp"

#include <array>
#include <cassert>
#include <string>
#include <utility>

#include "foundation/names/forfile.hpp"
#include "platform/io/stop.hpp"
#include "platform/io/text.hpp"
#include "platform/os/filesystem.hpp"
#include "support/run/require.hpp"
#include "surface/handover/records.hpp"

namespace fravel::surface {
namespace {

using foundation::OpenMode;
using foundation::Unit;
using support::require_ok;

/// A separator keeps its marker in front.
Vec2 exchanged(Vec2 entry) {
    // Swapping twice gives the entry back, so the writer and the reader share this function:
    // (0.25, 0.75) is stored as (0.75, 0.25).
    return is_separator(entry) ? entry : Vec2(entry.y, entry.x);
}

/// Takes whole records from the file, and counts them.
class Records {
public:
    // The count belongs to the reader and outlives this object, so it runs on from piece to piece
    // and tells next when the file ends.
    Records(Unit& file, std::int64_t& taken) : file_(file), taken_(taken) {}

    template <std::size_t count>
    std::array<std::int32_t, count> integers(std::string_view what) {
        return take<std::int32_t, count>(foundation::fb_get_in, what);
    }

    template <std::size_t count>
    std::array<float, count> reals(std::string_view what) {
        return take<float, count>(foundation::fb_get_rn, what);
    }

    Vec3d pole() {
        const auto [x, y, z] = take<double, 3>(foundation::fb_get_dn, "a pole");
        require(is_finite(Vec3d(x, y, z)), "a pole");
        return {x, y, z};
    }

    [[nodiscard]] std::int64_t left() const { return file_.header().record_count - taken_; }

    void require(bool holds, std::string_view expected) const {
        if (holds) return;
        throw platform::IoError(file_.name(), platform::format_text("record %d", taken_),
                                "expected " + std::string(expected));
    }

private:
    template <class Field, std::size_t count>
    std::array<Field, count> take(void (*get)(Unit&, std::span<Field>), std::string_view what) {
        // Counted before the read, so that a failure names the record it happened in, the first
        // being record 1.
        ++taken_;
        require(foundation::fb_read_next(file_) == WF_OK, what);
        std::array<Field, count> fields{};
        get(file_, fields);
        // The get functions return nothing, so the error state has to tell whether the fields were
        // there.
        require(file_.error() == WF_OK, what);
        return fields;
    }

    Unit& file_;
    std::int64_t& taken_;
};

// The header gives the second count as the row length. A patch of 4 by 3 poles arrives as 4 rows
// of 3, is built as a 3 by 4 patch, and its transpose is the one wanted.
Patch read_poles(Records& records, std::int32_t type, int row_length, int row_count) {
    const std::optional<EntityType> patch_type = patch_type_of(type);
    // Each pole fills one record, so the product may not exceed the records left. It is taken in
    // 64 bits and checked before the resize, so a damaged header cannot ask for more poles than
    // the file has records.
    records.require(patch_type && is_patch_size(row_length) && is_patch_size(row_count) &&
                        std::int64_t{row_length} * row_count <= records.left(),
                    "a patch that the file can hold");
    // The requirement above has thrown if there was no type, so the fallback is never used.
    Patch rows{patch_type.value_or(EntityType{}), row_length, row_count};
    rows.poles.resize(static_cast<std::size_t>(row_length) * row_count);
    for (Vec3d& pole : rows.poles) pole = records.pole();
    return transposed(rows);
}

/// Reads the limits of a piece.
Polyline licres(Records& records) {
    const auto [count] = records.integers<1>("the count of trim points");
    records.require(count >= 0 && count <= records.left(), "trim points that the file can hold");
    Polyline trim(count);
    for (Vec2& entry : trim) {
        const auto [first, second] = records.reals<2>("a trim point");
        entry = exchanged({first, second});
    }
    // A lone entry encloses nothing, so the piece becomes untrimmed, which is what an empty trim
    // means. Its record has been taken all the same.
    if (count == 1) trim.clear();
    return trim;
}

}  // namespace

PatchWriter PatchWriter::cresurf() {
    return PatchWriter(require_ok(foundation::fb_open_seq_f(patch_file_name, OpenMode::create),
                                  patch_file_name, "create"));
}

void PatchWriter::write(const Patch& patch, const SurfacePiece& piece, PatchRanges ranges) {
    // Only the power basis has a second type code for ranges of its own, so another type with such
    // ranges would be stored under the wrong code.
    assert(ranges == PatchRanges::unit || patch.type == EntityType::PowerPatch);
    const auto& [value, offset, reference, number, scale] = piece.attributes;
    const auto& [u, v] = piece.box;
    const EntityType type = ranges == PatchRanges::own ? EntityType::PowerPatchRange : patch.type;
    begin_record();
    fb_put_in(file_, std::array{patch.second_count, patch.first_count, code_of(type), number});
    begin_record();
    fb_put_rn(file_, std::array{value, offset, reference.x, reference.y, reference.z, scale});
    begin_record();
    fb_put_rn(file_, std::array{u.start, u.end, v.start, v.end});
    for (const Vec3d pole : transposed(patch).poles) {
        begin_record();
        fb_put_dn(file_, std::array{pole.x, pole.y, pole.z});
    }
    begin_record();
    fb_put_i(file_, static_cast<std::int32_t>(piece.trim.size()));
    for (const Vec2 entry : piece.trim) {
        const Vec2 stored = exchanged(entry);
        begin_record();
        fb_put_rn(file_, std::array{stored.x, stored.y});
    }
}

// The results of the fb_put calls are not looked at in write, so the error state is asked for
// here, before the file is closed.
void PatchWriter::close() {
    require_ok(file_.error(), file_.name(), "write");
    require_ok(fb_close(file_), patch_file_name, "write");
}

void PatchWriter::begin_record() {
    require_ok(fb_write_next(file_), file_.name(), "write");
}

// An absent file, an empty one and one with nothing but its file header all leave file_ unset, and
// next then yields nothing from the first call.
PatchReader::PatchReader() {
    const std::string path = foundation::ff_resolve_f(patch_file_name).text;
    const std::optional<platform::FileStatus> status = platform::file_status(path);
    if (!status || status->size == 0 || status->size == foundation::file_header_size) return;
    file_ = require_ok(foundation::fb_open_seq(path, OpenMode::read), path, "read");
}

// The record count in the header, set against those taken so far, decides whether another patch
// follows. Resetting file_ after the close makes later calls return at once instead of closing it
// twice.
std::optional<SurfacePiece> PatchReader::next(CurrentSurface& surface) {
    if (!file_) return std::nullopt;
    if (records_read_ < file_->header().record_count) return libsurf(*file_, surface);
    require_ok(fb_close(*file_), patch_file_name, "close");
    file_.reset();
    return std::nullopt;
}

SurfacePiece PatchReader::libsurf(Unit& file, CurrentSurface& surface) {
    Records records(file, records_read_);
    const auto [row_length, row_count, type, number] = records.integers<4>("a patch header");
    const auto [value, offset, x, y, z, scale] = records.reals<6>("the attributes");
    const auto [u0, u1, v0, v1] = records.reals<4>("the parameter ranges");
    // The patch is loaded before its piece has been checked, so the surface already holds it if a
    // later check throws. The reach test below finds it there.
    surface.load(read_poles(records, type, row_length, row_count));
    SurfacePiece piece{
        {value, offset, {x, y, z}, number, scale}, {{u0, u1}, {v0, v1}}, licres(records)};
    // This has to come before domain_of, whose std::min and std::max would pass over a limit that
    // is not a number.
    records.require(is_sound(piece), "a piece made of numbers");
    // Every piece that surfprep writes lies on its patch. A patch with ranges of its own runs over
    // the box of its piece, or further when surfprep narrowed the box to the piece's limits.
    const bool has_own_ranges = type == code_of(EntityType::PowerPatchRange);
    const ParameterBox box{piece.box.u.ascending(), piece.box.v.ascending()};
    const ParameterBox domain = domain_of(piece);
    constexpr ParameterBox unit_patch{{0, 1}, {0, 1}};
    // With ranges of its own, the patch is taken to run over the box: for a box from 2 to 4 the
    // tolerance is 0.02, so a limit at 4.01 passes and one at 4.05 fails.
    records.require(lies_on(domain, has_own_ranges ? box : unit_patch),
                    platform::format_text("the piece of surface %d on its surface", number));
    // The sample of a piece within 0..1 vouches for its box, but not for limits that stray beyond
    // it; nor for ranges of the patch's own.
    if (has_own_ranges || domain != box) {
        records.require(is_plausible(reach(*surface.shape_if<Patch>(), domain)),
                        has_own_ranges ? "a piece where the patch stays under a million"
                                       : "limits where the patch stays under a million");
    }
    return piece;
}

}  // namespace fravel::surface
