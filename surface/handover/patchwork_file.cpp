#include "surface/handover/patchwork_file.hpp"

#include <algorithm>

#include "support/text/fichfuns.hpp"
#include "surface/handover/records.hpp"

namespace fravel::surface {
namespace {

using platform::UnformattedReader;

constexpr std::string_view file_name = "$TMP/miss.res";

// What a header record announces.
constexpr std::int32_t patches_follow = 0;
constexpr std::int32_t piece_follows = 1;
constexpr std::int32_t surface_ends = 2;

std::vector<float> read_breakpoints(UnformattedReader& file) {
    std::int32_t count = 0;
    file.read("a count of breakpoints", count);
    std::vector<float> breakpoints;
    read_each(file, count, "a breakpoint", breakpoints);
    return breakpoints;
}

Patch read_patch_records(UnformattedReader& file) {
    Patch patch;
    std::int32_t code = 0;
    file.read("a patch header", patch.first_count, patch.second_count, code);
    const std::optional<EntityType> type = patch_type_of(code);
    if (!type || !is_patch_size(patch.first_count) || !is_patch_size(patch.second_count)) {
        file.fail("the pole counts and the type of a patch");
    }
    patch.type = *type;
    read_each(file, std::int64_t{patch.first_count} * patch.second_count, "a pole", patch.poles);
    if (!std::ranges::all_of(patch.poles, [](Vec3d pole) { return is_finite(pole); })) {
        file.fail("poles made of numbers");
    }
    return patch;
}

/// The parameters of patch (i, j), which start at 0 on its first breakpoints.
ParameterBox domain_of_patch(const BreakpointLists& breakpoints, int i, int j) {
    const auto span = [](const std::vector<float>& list, int k) {
        return k + 1 < std::ssize(list) ? list[k + 1] - list[k] : 0;
    };
    return {{0, span(breakpoints.u, i)}, {0, span(breakpoints.v, j)}};
}

/// Reads the breakpoints and the `nu` by `nv` patches of a surface.
Patchwork limiss(UnformattedReader& file, int nu, int nv, PoleStore& poles) {
    Patchwork patchwork{.breakpoints = {read_breakpoints(file), read_breakpoints(file)}};
    if (!patchwork.breakpoints.fit(nu, nv)) file.fail("breakpoints that fit the patches");
    require_records(file, std::int64_t{nu} * nv, sizeof(Vec3d), "a patch");
    patchwork.grid.inigrp(nu, nv);
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            const Patch patch = read_patch_records(file);
            // The sample of a piece can miss a narrow patch, whose points must be numbers too.
            if (!is_plausible(reach(patch, domain_of_patch(patchwork.breakpoints, i, j)))) {
                file.fail("a patch whose points stay under a million");
            }
            patchwork.add(i, j, patch, poles);
        }
    }
    return patchwork;
}

/// Whether the piece and its limits lie on the surface, for which its patches vouch.
bool lies_on(const SurfacePiece& piece, const ParameterBox& surface) {
    const ParameterBox domain = domain_of(piece);
    const auto within = [](Range inner, Range outer) {
        return inner.start >= outer.start && inner.end <= outer.end;
    };
    return within(domain.u, surface.u) && within(domain.v, surface.v);
}

}  // namespace

PatchworkWriter::PatchworkWriter() : file_(support::ouvunf_create(file_name)) {}

void PatchworkWriter::begin_surface(const Patchwork& patchwork,
                                    const SurfaceAttributes& attributes) {
    nu_ = patchwork.grid.nu();
    nv_ = patchwork.grid.nv();
    value_ = attributes.value;
    write_header(attributes, patches_follow);
    for (const auto* breakpoints : {&patchwork.breakpoints.u, &patchwork.breakpoints.v}) {
        file_.write(static_cast<std::int32_t>(breakpoints->size()));
        write_each(file_, *breakpoints);
    }
}

void PatchworkWriter::write(const Patch& patch) {
    file_.write(patch.first_count, patch.second_count, patch.type, value_);
    write_each(file_, patch.poles);
}

void PatchworkWriter::write(const SurfacePiece& piece) {
    write_header(piece.attributes, piece_follows);
    write_piece_body(file_, piece);
}

void PatchworkWriter::end_surface(const SurfaceAttributes& attributes) {
    write_header(attributes, surface_ends);
}

void PatchworkWriter::write_header(const SurfaceAttributes& attributes, std::int32_t role) {
    file_.write(nu_, nv_, EntityType::PatchworkSurface, HeaderTail::of(attributes, role));
}

PatchworkReader::PatchworkReader() : file_(open_work_file(file_name)) {}

std::optional<SurfacePiece> PatchworkReader::next(CurrentSurface& surface) {
    while (file_ && (inside_surface_ || !file_->at_end())) {
        std::int32_t nu = 0;
        std::int32_t nv = 0;
        EntityType type{};
        HeaderTail tail;
        file_->read("a header record", nu, nv, type, tail);
        const bool in_turn = inside_surface_
                                 ? tail.role == piece_follows || tail.role == surface_ends
                                 : tail.role == patches_follow;
        if (type != EntityType::PatchworkSurface || !in_turn) file_->fail("a header record");

        if (tail.role == piece_follows) {
            SurfacePiece piece = read_piece_body(*file_, tail.attributes());
            const auto* patchwork = surface.shape_if<Patchwork>();
            if (!lies_on(piece, patchwork->breakpoints.box())) {
                file_->fail("a piece on its surface");
            }
            return piece;
        }
        inside_surface_ = tail.role == patches_follow;
        if (inside_surface_) surface.load(limiss(*file_, nu, nv, surface.poles()));
    }
    return std::nullopt;
}

}  // namespace fravel::surface
