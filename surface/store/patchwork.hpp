// Surfaces made of a grid of polynomial patches (types 8 and 20).
#pragma once

#include <vector>

#include "surface/shapes/entity.hpp"
#include "surface/shapes/patch.hpp"
#include "surface/shapes/range.hpp"
#include "surface/store/pole_store.hpp"

namespace fravel::surface {

/// Patch (i, j) covers u[i] to u[i + 1] and v[j] to v[j + 1].
struct BreakpointLists {
    std::vector<float> u;
    std::vector<float> v;

    /// Whether both lists ascend and bound at least one patch, and at most `nu` by `nv`. Check it
    /// where the file and line can still be named.
    [[nodiscard]] bool fit(int nu, int nv) const;

    [[nodiscard]] ParameterBox box() const {
        return {{u.front(), u.back()}, {v.front(), v.back()}};
    }
};

/// Where the poles of a patch lie in the `PoleStore`: row after row, as in the file.
struct PatchPlace {
    int first_pole = 0;  ///< From 1; 0 while the patch is not recorded.
    int row_count = 0;   ///< The file's k2.
    int row_length = 0;  ///< The file's k1.
};

class PatchGrid {
public:
    /// Empties the table and sizes it. Check counts from a file against its size first.
    void inigrp(int nu, int nv);

    /// Records patch (i, j).
    void ecpatc(int i, int j, PatchPlace place);

    /// The record of patch (i, j).
    [[nodiscard]] PatchPlace chpatc(int i, int j) const;

    [[nodiscard]] int nu() const { return nu_; }
    [[nodiscard]] int nv() const { return nv_; }

private:
    int nu_ = 0;
    int nv_ = 0;
    std::vector<PatchPlace> places_;
};

/// Set the type and the breakpoints, size the grid, `add` every patch, then load it into the
/// `CurrentSurface` whose `poles()` took the patches.
struct Patchwork {
    /// `SplinePatchGrid`: a patch's parameters run from 0 to 1. `PatchworkSurface`: they are the
    /// distances from its first breakpoints.
    EntityType type = EntityType::PatchworkSurface;
    BreakpointLists breakpoints;
    PatchGrid grid;
    EntityType patch_type = EntityType::BezierPatch;  ///< Of the patch added last; it serves all.
    int pole_count = 0;

    /// Records patch (i, j), whose first parameter runs along the file's fastest index, and stores
    /// its poles after those of the patches before it.
    void add(int i, int j, const Patch& patch, PoleStore& poles);

    /// Patch (i, j) as it was added, with the type that serves all.
    [[nodiscard]] Patch patch(int i, int j, const PoleStore& poles) const;

    /// The same, into a patch whose memory is used again.
    void fetch(int i, int j, const PoleStore& poles, Patch& patch) const;
};

}  // namespace fravel::surface
