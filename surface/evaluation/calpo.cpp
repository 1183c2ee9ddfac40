/*
 * Keeps one shape together with its poles and computes its points. `load` checks the shape against
 * the poles, which must already be in the store, and clears what was remembered of the shape
 * before. `exact_point` then picks the evaluator that fits the kind of shape and applies the scale
 * factor. Between points, `State` remembers the current patch, the row and similar work, so
 * neighbouring points cost less while the results stay the same.
 */
#include "surface/evaluation/calpo.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "support/run/errfuns.hpp"
#include "surface/evaluation/rows.hpp"
#include "surface/evaluation/ruled_points.hpp"
#include "surface/evaluation/srfeval.hpp"

namespace fravel::surface {
namespace {

// The upper limit is the size of the array in `PolynomialBasis`; a larger count would write past
// its end.
bool is_pole_count(int count) {
    return count >= 1 && count <= max_polynomial_poles;
}

// Whether a shape can be evaluated without reaching for a pole that is not there.

bool is_whole(const ParametricPlane&, const PoleStore&) {
    return true;
}

bool is_whole(const StoreSurface& surface, const PoleStore&) {
    return surface.block > 0;
}

bool is_whole(const GeneratrixLists& lists, const PoleStore&) {
    return !lists.first.points.empty() && !lists.second.points.empty();
}

bool is_whole(const Patch& patch, const PoleStore&) {
    // The counts are checked before their product, so two negative counts cannot pass as a
    // matching number of poles.
    return is_pole_count(patch.first_count) && is_pole_count(patch.second_count) &&
           std::ssize(patch.poles) == patch.first_count * patch.second_count;
}

bool is_whole(const NurbsDescription& nurbs, const PoleStore& poles) {
    // The description holds counts but no poles, so both directions must agree with what the store
    // holds at this moment.
    return nurbs.u.is_sound() && nurbs.v.is_sound() && nurbs.u.pole_count == poles.nu() &&
           nurbs.v.pole_count == poles.nv();
}

bool is_whole(const Patchwork& patchwork, const PoleStore&) {
    const PatchGrid& grid = patchwork.grid;
    for (int i = 0; i < grid.nu(); ++i) {
        for (int j = 0; j < grid.nv(); ++j) {
            const PatchPlace place = grid.chpatc(i, j);
            if (!is_pole_count(place.row_length) || !is_pole_count(place.row_count)) return false;
        }
    }
    return patchwork.breakpoints.fit(grid.nu(), grid.nv());
}

/// One parameter of a grid, as its patch sees it.
struct LocalParameter {
    int patch = 0;
    double value = 0;
};

/// A parameter on a breakpoint belongs to the patch before it.
LocalParameter localise(const std::vector<float>& breakpoints, double t, EntityType grid_type) {
    t = std::min<double>(t, breakpoints.back());
    // The search skips the first breakpoint, so a t before it still falls in patch 0, and t was
    // lowered to the last breakpoint, so `end` always points at one. With breakpoints 0 2 5, t = 2
    // lies in patch 0 and t = 3 in patch 1.
    const auto end = std::lower_bound(breakpoints.begin() + 1, breakpoints.end(), t);
    const Range range{end[-1], end[0]};
    const auto patch = static_cast<int>(end - breakpoints.begin()) - 1;
    // A `PatchworkSurface` patch takes the distance from its start, other grids a fraction of its
    // width: in a patch from 2 to 5, t = 3 becomes 1 or 1/3. A patch without width gets 0 instead
    // of a division by zero.
    if (grid_type == EntityType::PatchworkSurface) return {patch, t - range.start};
    return {patch, range.span() > 0 ? (t - range.start) / range.span() : 0};
}

}  // namespace

/// The shape, and what its last points have left for the next.
struct CurrentSurface::State {
    Swap swap;
    PoleStore poles;
    Shape shape;

    PatchRow patch_row;
    NurbsRows nurbs_rows;
    RevolutionCache revolution;
    GeneratrixSearch generatrix_search = GeneratrixSearch::in_order;
    CurrentPatch patch;
    std::optional<std::pair<int, int>> patch_index;

    PatchPoint locate(const Patchwork& patchwork, double u, double v) {
        const LocalParameter local_u = localise(patchwork.breakpoints.u, u, patchwork.type);
        const LocalParameter local_v = localise(patchwork.breakpoints.v, v, patchwork.type);
        // An empty `patch_index` differs from any pair, so the first point after `load` fetches
        // its patch.
        if (const std::pair index(local_u.patch, local_v.patch); index != patch_index) {
            patchwork.fetch(index.first, index.second, poles, patch);
            patch_index = index;
            // The new patch was read into the same object, so the row kept from the old one must
            // go, or it would be used with the wrong poles.
            patch_row.forget();
        }
        return {{local_u.value, local_v.value}, patch};
    }

    Vec3d point(const Patch& single, double u, double v) {
        return swap == Swap::on ? patch_row.point(single, v, u) : patch_row.point(single, u, v);
    }

    Vec3d point(const Patchwork& patchwork, double u, double v) {
        const Vec2d local = locate(patchwork, u, v).local;
        // The overload for a single patch applies the swap; the direct call below it does not.
        if (patchwork.type == EntityType::SplinePatchGrid) return point(patch, local.x, local.y);
        return patch_row.point(patch, local.x, local.y);
    }

    Vec3d point(const NurbsDescription& nurbs, double u, double v) {
        return nurbs_rows.calp9(nurbs, poles, u, v);
    }

    Vec3d point(const StoreSurface& surface, double u, double v) {
        return evsurf(surface, u, v, revolution);
    }

    static Vec3d point(const ParametricPlane& plane, double u, double v) {
        return calp16(plane, u, v);
    }

    [[nodiscard]] Vec3d point(const GeneratrixLists& lists, double u, double v) const {
        return calp17(lists, u, v, generatrix_search);
    }
};

// The surface owns its state but not `messages`, which is only pointed to.
CurrentSurface::CurrentSurface(Swap swap, PoleStore poles, platform::TextWriter* messages)
    : state_(new State{swap, std::move(poles)}), messages_(messages) {}

// These are defaulted here because `State` is complete only in this file, and deleting it through
// `unique_ptr` needs the full type. A surface that was moved from has no state left and can only
// be assigned to or destroyed.
CurrentSurface::CurrentSurface(CurrentSurface&&) noexcept = default;
CurrentSurface& CurrentSurface::operator=(CurrentSurface&&) noexcept = default;
CurrentSurface::~CurrentSurface() = default;

PoleStore& CurrentSurface::poles() {
    return state_->poles;
}

const PoleStore& CurrentSurface::poles() const {
    return state_->poles;
}

const Shape& CurrentSurface::shape() const {
    return state_->shape;
}

void CurrentSurface::load(Shape shape) {
    if (!std::visit([this](const auto& kind) { return is_whole(kind, poles()); }, shape)) {
        support::errfat("calpo", "surface data do not fit its poles");
    }
    state_->shape = std::move(shape);
    state_->patch_row.forget();
    // Without this, a point in patch (0, 0) of a new grid would be taken from patch (0, 0) of the
    // grid before.
    state_->patch_index.reset();
    state_->revolution = {};
    fallback_normal_.reset();
    // The pointer comes from the stored shape, since the argument has been moved from by now. The
    // rows must be prepared before the first point is asked for.
    if (const auto* nurbs = shape_if<NurbsDescription>()) state_->nurbs_rows.prepare(*nurbs);
    if (const auto* lists = shape_if<GeneratrixLists>()) {
        // The way to search depends on the lists alone, so it is chosen once here and not for each
        // point.
        state_->generatrix_search = fastest_search(*lists);
    }
}

void CurrentSurface::fixech(double scale) {
    scale_ = scale;
    fallback_normal_.reset();
}

Vec3d CurrentSurface::exact_point(double u, double v) {
    State& state = *state_;
    const Vec3d point =
        std::visit([&](const auto& kind) { return state.point(kind, u, v); }, state.shape);
    // `GeneratrixLists` points are returned as they are; `fixech` has no effect on them.
    return std::holds_alternative<GeneratrixLists>(state.shape) ? point : scale_ * point;
}

PatchPoint CurrentSurface::locpat(double u, double v) {
    // Any other kind of shape makes `std::get` throw. The patch found is shared with
    // `exact_point`, so a call to either may replace it.
    return state_->locate(std::get<Patchwork>(state_->shape), u, v);
}

}  // namespace fravel::surface
