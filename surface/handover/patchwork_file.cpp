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

/// Reads the breakpoints and the `nu` by `nv` patches of a surface.
Patchwork limiss(UnformattedReader& file, int nu, int nv, PoleStore& poles) {
    Patchwork patchwork{.breakpoints = {read_breakpoints(file), read_breakpoints(file)}};
    if (!patchwork.breakpoints.fit(nu, nv)) file.fail("breakpoints that fit the patches");
    require_records(file, std::int64_t{nu} * nv, sizeof(Vec3d), "a patch");
    patchwork.grid.inigrp(nu, nv);
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) patchwork.add(i, j, read_patch_records(file), poles);
    }
    return patchwork;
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

        if (tail.role == piece_follows) return read_piece_body(*file_, tail.attributes());
        inside_surface_ = tail.role == patches_follow;
        if (inside_surface_) surface.load(limiss(*file_, nu, nv, surface.poles()));
    }
    return std::nullopt;
}

}  // namespace fravel::surface
