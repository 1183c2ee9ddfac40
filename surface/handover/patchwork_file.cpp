#include "surface/handover/patchwork_file.hpp"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>

#include "platform/io/text.hpp"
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

/// The local parameters of patch `k` of a list for a run of the surface's parameters: its span,
/// and past an end of the surface the patch there carried on as far as the run strays.
Range carried_on(const std::vector<float>& breakpoints, std::size_t k, Range run) {
    const double start = breakpoints[k];
    double from = 0;
    double to = double{breakpoints[k + 1]} - start;
    if (k == 0) from = std::min(from, run.start - start);
    if (k + 2 == breakpoints.size()) to = std::max(to, run.end - start);
    const auto as_float = [](double t) {
        return static_cast<float>(std::clamp<double>(t, -std::numeric_limits<float>::max(),
                                                     std::numeric_limits<float>::max()));
    };
    return {as_float(from), as_float(to)};
}

/// The first and the last patch of a list that a run of parameters meets, as the evaluation finds
/// them: a parameter on a breakpoint belongs to the patch before it.
std::pair<std::size_t, std::size_t> patches_met(const std::vector<float>& breakpoints, Range run) {
    const auto patch_of = [&breakpoints](float t) {
        const auto end = std::lower_bound(breakpoints.begin() + 1, breakpoints.end() - 1, t);
        return static_cast<std::size_t>(end - breakpoints.begin()) - 1;
    };
    return {patch_of(run.start), patch_of(run.end)};
}

/// Whether the patches stay under a million wherever a piece and its limits take points. CAD data
/// strays a little past the ends of its surfaces, where a narrow patch carried on can grow fast.
bool stays_plausible(const ParameterBox& domain, const Patchwork& patchwork,
                     const PoleStore& poles) {
    const auto& [u, v] = patchwork.breakpoints;
    const auto strays = [](Range run, const std::vector<float>& breakpoints) {
        return run.start < breakpoints.front() || run.end > breakpoints.back();
    };
    if (!strays(domain.u, u) && !strays(domain.v, v)) return true;

    const ParameterBox surface = patchwork.breakpoints.box();
    const auto [first_i, last_i] = patches_met(u, domain.u);
    const auto [first_j, last_j] = patches_met(v, domain.v);
    for (std::size_t i = first_i; i <= last_i; ++i) {
        for (std::size_t j = first_j; j <= last_j; ++j) {
            const ParameterBox local{carried_on(u, i, domain.u), carried_on(v, j, domain.v)};
            // Over its span the patch was found under a million when it was read.
            if (local == ParameterBox{carried_on(u, i, surface.u), carried_on(v, j, surface.v)}) {
                continue;
            }
            const Patch patch = patchwork.patch(static_cast<int>(i), static_cast<int>(j), poles);
            if (!is_plausible(reach(patch, local))) return false;
        }
    }
    return true;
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
            const Patchwork& patchwork = *surface.shape_if<Patchwork>();
            const ParameterBox domain = domain_of(piece);
            // Every piece that surfprep writes lies between the breakpoints of its surface.
            if (!lies_on(domain, patchwork.breakpoints.box())) {
                file_->fail(platform::format_text("the piece of surface %d on its surface",
                                                  piece.attributes.number));
            }
            if (!stays_plausible(domain, patchwork, surface.poles())) {
                file_->fail("a piece where the patchwork stays under a million");
            }
            return piece;
        }
        inside_surface_ = tail.role == patches_follow;
        if (inside_surface_) surface.load(limiss(*file_, nu, nv, surface.poles()));
    }
    return std::nullopt;
}

}  // namespace fravel::surface
