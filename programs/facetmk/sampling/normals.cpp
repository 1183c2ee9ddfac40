/*
 * Derives a normal from three points of the surface: the point itself and one neighbour each along
 * u and along v. norsrf begins with fine steps that double after every trial, and asks for farther
 * neighbours while the three points lie in one line. When a search gives out, normal_nearby walks
 * diagonally away and lets norsr2 try each stop with steps of constant size. The Search objects
 * carry their grown steps from one round to the next.
 */
#include "programs/facetmk/sampling/normals.hpp"

#include <algorithm>

#include "surface/geometry/primitives.hpp"

namespace fravel::facetmk {
namespace {

using surface::Range;

constexpr int most_trials = 10;

/// `t` moved forwards where the range has room for it, else backwards.
std::optional<double> shifted(double t, double shift, Range range) {
    // The range must be ascending. On 0 to 1, a shift of 0.3 from 0.9 goes back to 0.6, while a
    // shift of 0.95 from 0.5 fits on neither side and gives nothing.
    if (t + shift <= range.end) return t + shift;
    if (t - shift >= range.start) return t - shift;
    return std::nullopt;
}

/// Looks along one line of the surface for a point that is far enough to give a direction.
struct Search {
    double t;
    Range range;
    // Keeps its grown value after find returns, so a second call with a larger distance goes on
    // farther out.
    double step;
    double growth;  ///< Of the step, after every trial.

    struct Neighbour {
        Vec3d point;
        bool is_found = false;  ///< Otherwise it is the last point tried.
    };

    template <class PointAt>
    Neighbour find(PointAt point_at, Vec3d origin, double least_squared_distance) {
        for (int trial = 1;; ++trial) {
            // The trial number multiplies a step that may have grown too: with growth 2 the first
            // shifts are 1, 4, 12 and 32 steps, with growth 1 they are 1, 2, 3 and 4.
            const std::optional<double> target = shifted(t, trial * step, range);
            step *= growth;
            const Vec3d point = point_at(target.value_or(range.start));
            // The tenth point counts as not found without a look at its distance. When no shift
            // fits, the point at the start of the range is returned, so the caller still has a
            // point to try a plane with.
            if (!target || trial == most_trials) return {point, false};
            if (distance_squared(origin, point) >= least_squared_distance) return {point, true};
        }
    }
};

struct Neighbours {
    std::optional<surface::UpwardNormal> normal;  ///< Of their plane with the point itself.
    bool are_found = false;
};

Neighbours find_neighbours(surface::CurrentSurface& surface, PerDirection<Search>& search,
                           Vec3d origin, double least_squared_distance) {
    const auto along_u = [&](double u) { return surface.exact_offset_point(u, search.v.t); };
    const auto along_v = [&](double v) { return surface.exact_offset_point(search.u.t, v); };
    const Search::Neighbour u = search.u.find(along_u, origin, least_squared_distance);
    const Search::Neighbour v = search.v.find(along_v, origin, least_squared_distance);
    return {surface::norpln(origin, u.point, v.point), u.is_found && v.is_found};
}

}  // namespace

// With 10 lines, a length of 10 gives max(20, 51) = 51 and a length of 4 gives max(20, 80) = 80.
Counts pasnor(Counts counts, Lengths longest) {
    const auto divisor = [](int count, double length) {
        return std::max(2 * count, static_cast<int>(length >= 5 ? 5 * length + 1 : 20 * length));
    };
    return {divisor(counts.u, longest.u), divisor(counts.v, longest.v)};
}

// steps_of reads box_, so box_ must stay declared before first_steps_.
Normals::Normals(surface::CurrentSurface& surface, const surface::ParameterBox& box, Counts counts,
                 Lengths longest)
    : surface_(surface),
      box_(box),
      counts_(counts),
      first_steps_(steps_of(pasnor(counts, longest))) {}

OrientedPoint Normals::norsrf(Vec2d at, Vec3d point) const {
    PerDirection<Search> search{{at.x, box_.u, first_steps_.x, 2},
                                {at.y, box_.v, first_steps_.y, 2}};
    // Neighbours in one line with the point give no plane; those farther away may.
    for (double least_squared_distance = 0.001;; least_squared_distance *= 2) {
        const Neighbours near = find_neighbours(surface_, search, point, least_squared_distance);
        // Tested before the normal: a plane that rests on a failed search is dropped. The loop
        // ends because the growing steps leave the range or use up their trials.
        if (!near.are_found) return {Vec3(point), Vec3(normal_nearby(at))};
        if (near.normal) return {Vec3(point), Vec3(near.normal->direction)};
    }
}

Vec3d Normals::normal_nearby(Vec2d at) const {
    // Roughly a quarter of a cell in the direction with fewer lines.
    const int divisor = 4 * std::min(counts_.u, counts_.v);
    const Vec2d step = steps_of({divisor, divisor});
    for (int trial = 1; trial <= most_trials; ++trial) {
        const std::optional<double> u = shifted(at.x, trial * step.x, box_.u);
        const std::optional<double> v = shifted(at.y, trial * step.y, box_.v);
        const Vec2d base(u.value_or(box_.u.start), v.value_or(box_.v.start));
        if (const std::optional<Vec3d> normal = norsr2(base)) return *normal;
        // The stop that no longer fits has still been tried above, with the start of the range in
        // place of the missing parameter.
        if (!u || !v) break;
    }
    return {0, 0, 1};
}

std::optional<Vec3d> Normals::norsr2(Vec2d at) const {
    constexpr double least_squared_distance = 0.01;
    const Vec2d step = steps_of({counts_.u + 2, counts_.v + 2});
    PerDirection<Search> search{{at.x, box_.u, step.x, 1}, {at.y, box_.v, step.y, 1}};
    const Vec3d point = surface_.exact_offset_point(at.x, at.y);
    const Neighbours near = find_neighbours(surface_, search, point, least_squared_distance);
    // Unlike norsrf, this ignores are_found: a neighbour closer than 0.1 will do if it gives a
    // plane.
    if (!near.normal) return std::nullopt;
    return near.normal->direction;
}

Vec2d Normals::steps_of(Counts divisors) const {
    return {box_.u.span() / divisors.u, box_.v.span() / divisors.v};
}

}  // namespace fravel::facetmk
