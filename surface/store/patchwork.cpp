/*
 * Keeps a grid of patches as one run of numbered poles in a `PoleStore`, plus a table of where
 * each patch begins and how many poles it has. `inigrp` must size the table before `add` fills it,
 * and `fetch` rebuilds a patch from its place.
 */
#include "surface/store/patchwork.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace fravel::surface {
namespace {

// n breakpoints bound n - 1 patches, so 4 need a count of at least 3. NaN would make the order
// test meaningless, hence the finite test before it.
bool bounds_patches(const std::vector<float>& breakpoints, int patch_count) {
    return breakpoints.size() >= 2 && std::ssize(breakpoints) - 1 <= patch_count &&
           std::ranges::all_of(breakpoints, [](float value) { return std::isfinite(value); }) &&
           std::ranges::is_sorted(breakpoints);
}

}  // namespace

bool BreakpointLists::fit(int nu, int nv) const {
    return bounds_patches(u, nu) && bounds_patches(v, nv);
}

void PatchGrid::inigrp(int nu, int nv) {
    nu_ = std::max(nu, 0);
    nv_ = std::max(nv, 0);
    places_.assign(static_cast<std::size_t>(nu_) * nv_, {});
}

void PatchGrid::ecpatc(int i, int j, PatchPlace place) {
    // v runs fastest: in a 2 by 3 grid, patch (1, 2) is entry 5.
    places_.at(static_cast<std::size_t>(i) * nv_ + j) = place;
}

PatchPlace PatchGrid::chpatc(int i, int j) const {
    return places_.at(static_cast<std::size_t>(i) * nv_ + j);
}

void Patchwork::add(int i, int j, const Patch& patch, PoleStore& poles) {
    // Recorded before the loop advances `pole_count`: after 16 poles, the next patch begins at 17.
    grid.ecpatc(i, j, {pole_count + 1, patch.second_count, patch.first_count});
    for (const Vec3d pole : patch.poles) poles.ecpold(pole, ++pole_count);
    patch_type = patch.type;
}

Patch Patchwork::patch(int i, int j, const PoleStore& poles) const {
    Patch result;
    fetch(i, j, poles, result);
    return result;
}

void Patchwork::fetch(int i, int j, const PoleStore& poles, Patch& patch) const {
    const PatchPlace place = grid.chpatc(i, j);
    patch.type = patch_type;
    patch.first_count = place.row_length;
    patch.second_count = place.row_count;
    // A patch not recorded has counts of 0 and comes back without poles.
    patch.poles.resize(static_cast<std::size_t>(place.row_length) * place.row_count);
    int number = place.first_pole;
    for (Vec3d& pole : patch.poles) pole = poles.chpold(number++);
}

}  // namespace fravel::surface
