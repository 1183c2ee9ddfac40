/*
 * Evaluates NURBS and Bezier shapes by plain textbook formulas and builds the known shapes. Poles
 * lie row by row, with the first parameter running fastest. Solids of revolution all come from one
 * profile curve swept round by `revolved`. Changes of a patch are written for a single row:
 * `changed_and_transposed` applies one to every row and swaps the directions, so two passes treat
 * both and restore the order.
 */
#include "tests/kit/shapes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <numeric>
#include <utility>

namespace fravel::kit {
namespace {

using std::numbers::pi;
using Poles = std::vector<Vec3d>;
using BasisValues = std::array<double, 30>;

int find_span(const std::vector<double>& knots, int pole_count, int degree, double t) {
    // The search leaves out the repeated end knots, so the span stays between `degree` and
    // `pole_count - 1`, and the end of the range falls in the last span. With knots 0 0 0 0.5 1 1
    // 1, 4 poles and degree 2, t = 0.2 gives 2, and both 0.5 and 1 give 3.
    const auto after = std::upper_bound(knots.begin() + degree + 1, knots.begin() + pole_count, t);
    return static_cast<int>(after - knots.begin()) - 1;
}

// Raises the degree by one each round: after round j, the first j + 1 values are the functions of
// degree j, and they add up to 1. The span must not be empty, or a division by zero follows. The
// arrays allow a degree of at most 29. For knots 0 0 1 1, degree 1 and t = 0.25 the values are
// 0.75 and 0.25.
void basis_functions(const std::vector<double>& knots, int span, int degree, double t,
                     BasisValues& values) {
    BasisValues left;
    BasisValues right;
    values[0] = 1;
    for (int j = 1; j <= degree; ++j) {
        left[j] = t - knots[span + 1 - j];
        right[j] = knots[span + j] - t;
        double saved = 0;
        for (int r = 0; r < j; ++r) {
            const double share = values[r] / (right[r + 1] + left[j - r]);
            values[r] = saved + right[r + 1] * share;
            saved = left[j - r] * share;
        }
        values[j] = saved;
    }
}

/// The parameter at which a pole pulls most: poles placed by it make a coordinate linear.
double abscissa(const std::vector<double>& knots, int degree, int pole) {
    // Without this, degree 0 would divide by zero: it has no knots to average.
    if (degree == 0) return 0;
    // The mean of the `degree` knots after the pole's own: with knots 0 0 0 0.5 1 1 1 and degree
    // 2, pole 1 gets (0 + 0.5) / 2 = 0.25.
    return std::accumulate(&knots[pole + 1], &knots[pole + degree] + 1, 0.0) / degree;
}

Nurbs as_curve(int degree, std::vector<Pole> poles, std::vector<double> knots) {
    const int count = static_cast<int>(poles.size());
    return {
        .nu = count, .degree_u = degree, .poles = std::move(poles), .knots_u = std::move(knots)};
}

/// De Casteljau's construction with the parameter `early` in its first rounds and `late` after.
Vec3d blossom(Poles poles, double early, int early_rounds, double late) {
    // Each round leaves one pole fewer. With no early rounds the result is the curve's point at
    // `late`; with all rounds early, the one at `early`.
    for (int round = 0; poles.size() > 1; ++round) {
        for (std::size_t i = 0; i + 1 < poles.size(); ++i) {
            poles[i] = lerp(poles[i], poles[i + 1], round < early_rounds ? early : late);
        }
        poles.pop_back();
    }
    return poles.front();
}

/// Nested like Horner's rule, so that nothing is allocated: proofs ask for very many points.
template <class PoleAt>
Vec3d bernstein_sum(int count, double t, PoleAt pole) {
    Vec3d sum = pole(0);
    double factor = 1;
    for (int i = 1; i < count; ++i) {
        // The factor becomes the binomial coefficient times t^i, while the sum gains one more (1 -
        // t) each round. Three poles at t = 0.5 get the shares 0.25, 0.5 and 0.25.
        factor *= t * (count - i) / i;
        sum = (1 - t) * sum + factor * pole(i);
    }
    return sum;
}

Poles sub_curve(const Poles& poles, double from, double to) {
    Poles part;
    // Pole i takes `to` in i rounds and `from` in the others, so the first pole is the point at
    // `from` and the last the one at `to`. The line from 0 to 10, cut from 0.2 to 0.6, gets the
    // poles 2 and 6.
    for (int i = 0; i < std::ssize(poles); ++i) part.push_back(blossom(poles, to, i, from));
    return part;
}

Poles power_coefficients(Poles differences) {
    const int degree = static_cast<int>(differences.size()) - 1;
    Poles coefficients;
    double binomial = 1;
    for (int k = 0; k <= degree; ++k) {
        // Coefficient k is the binomial coefficient times the k-th forward difference at the first
        // pole. Poles 1, 3, 4 give 1, 2 * 2 = 4 and 1 * -1 = -1, the polynomial 1 + 4t - t^2.
        coefficients.push_back(binomial * differences.front());
        for (int i = 0; i < degree - k; ++i) differences[i] = differences[i + 1] - differences[i];
        binomial = binomial * (degree - k) / (k + 1);
    }
    return coefficients;
}

/// The coefficients in t of a polynomial in s = (t - from) / (to - from), by the binomial theorem.
Poles over_range(const Poles& coefficients, Vec2d range) {
    // The ends of the range must differ.
    const double scale = 1 / (range.y - range.x);
    const double shift = -range.x * scale;
    Poles expanded(coefficients.size());
    for (std::size_t i = 0; i < coefficients.size(); ++i) {
        // (scale t + shift)^i, term by term from the highest power of t.
        double binomial = 1;
        for (std::size_t k = i + 1; k-- > 0;) {
            // For the range 2 to 4, scale is 0.5 and shift is -1, so s^2 becomes 0.25 t^2 - t + 1.
            // A range that starts at 0 works too, as `std::pow` gives 1 for a zero shift to the
            // power 0.
            expanded[k] += binomial * std::pow(scale, static_cast<double>(k)) *
                           std::pow(shift, static_cast<double>(i - k)) * coefficients[i];
            binomial = binomial * static_cast<double>(k) / static_cast<double>(i - k + 1);
        }
    }
    return expanded;
}

/// Replaces every row by what `change` makes of it, and turns the rows into columns.
template <class Change>
PoleGrid changed_and_transposed(const PoleGrid& grid, Change change) {
    PoleGrid result{grid.nv, 0};
    for (int j = 0; j < grid.nv; ++j) {
        const auto start = grid.poles.begin() + j * grid.nu;
        const Poles row = change(Poles(start, start + grid.nu));
        // The new length is known only once a row has been changed. `change` must give the same
        // length for every row, or the places already filled no longer fit.
        result.nv = static_cast<int>(row.size());
        result.poles.resize(row.size() * grid.nv);
        for (int i = 0; i < result.nv; ++i) result.poles[i * grid.nv + j] = row[i];
    }
    return result;
}

}  // namespace

Vec3d textbook_point(const Nurbs& nurbs, double u, double v) {
    const int span_u = find_span(nurbs.knots_u, nurbs.nu, nurbs.degree_u, u);
    const int span_v = find_span(nurbs.knots_v, nurbs.nv, nurbs.degree_v, v);
    BasisValues along_u;
    BasisValues along_v;
    basis_functions(nurbs.knots_u, span_u, nurbs.degree_u, u, along_u);
    basis_functions(nurbs.knots_v, span_v, nurbs.degree_v, v, along_v);

    Vec3d sum;
    double weight = 0;
    for (int j = 0; j <= nurbs.degree_v; ++j) {
        // The first of the poles that act on this span; beyond `degree_u + 1` in a row and
        // `degree_v + 1` rows, a pole has no share.
        const int row = (span_v - nurbs.degree_v + j) * nurbs.nu + span_u - nurbs.degree_u;
        for (int i = 0; i <= nurbs.degree_u; ++i) {
            const Pole& pole = nurbs.poles[row + i];
            const double share = along_u[i] * along_v[j] * pole.weight;
            sum += share * pole.point;
            weight += share;
        }
    }
    return sum / weight;
}

std::vector<double> even_knots(int pole_count, int degree) {
    std::vector<double> knots;
    for (int i = -degree; i <= pole_count; ++i) {
        // Clamping repeats the end knots `degree + 1` times, so the curve starts and ends on its
        // end poles. 4 poles of degree 2 give 0 0 0 0.5 1 1 1. There must be more poles than the
        // degree.
        knots.push_back(std::clamp(static_cast<double>(i) / (pole_count - degree), 0.0, 1.0));
    }
    return knots;
}

Nurbs nurbs_arc(Vec3d centre, double radius, double from, double to) {
    // A span covers at most a quarter turn. The small deduction keeps rounding from adding a span
    // to an exact number of quarters, and an arc of no length still gets one.
    const int spans =
        std::max(1, static_cast<int>(std::ceil(std::abs(to - from) / (pi / 2) - 1e-9)));
    const double half_span = (to - from) / spans / 2;
    std::vector<Pole> poles;
    for (int i = 0; i <= 2 * spans; ++i) {
        // Even poles lie on the arc. Odd ones lie where the tangents of their neighbours meet, at
        // radius / cos(half_span), with that cosine as weight. A full circle has 9 poles, the odd
        // ones of weight 0.7071 at 1.4142 times the radius.
        const double weight = i % 2 == 0 ? 1 : std::cos(half_span);
        const double angle = from + i * half_span;
        poles.push_back(
            {centre + radius / weight * Vec3d(std::cos(angle), std::sin(angle), 0), weight});
    }
    std::vector<double> knots{0};
    // Double knots join the spans: two spans give 0 0 0 0.5 0.5 1 1 1.
    for (int i = 0; i <= spans; ++i) knots.insert(knots.end(), 2, static_cast<double>(i) / spans);
    knots.push_back(1);
    return as_curve(2, poles, knots);
}

Nurbs nurbs_circle(Vec3d centre, double radius) {
    return nurbs_arc(centre, radius, 0, 2 * pi);
}

Nurbs nurbs_polyline(const std::vector<Vec3d>& points) {
    std::vector<Pole> poles;
    for (const Vec3d point : points) poles.push_back({point});
    return as_curve(1, poles, even_knots(static_cast<int>(points.size()), 1));
}

Nurbs exchanged(Nurbs curve) {
    for (Pole& pole : curve.poles) std::swap(pole.point.x, pole.point.y);
    return curve;
}

Nurbs revolved(const Nurbs& profile, Vec3d centre) {
    const Nurbs circle = nurbs_circle({}, 1);
    Nurbs surface{circle.nu, profile.nu, 2, profile.degree_u, {}, circle.knots_u, profile.knots_u};
    // The profile's x is the distance from the upright axis and its y the height. Each of its
    // poles gives one row, a full ring in u, and the weights multiply.
    for (const Pole& drawn : profile.poles) {
        for (const Pole& round : circle.poles) {
            surface.poles.push_back(
                {centre + Vec3d(drawn.point.x * round.point.xy(), drawn.point.y),
                 drawn.weight * round.weight});
        }
    }
    return surface;
}

Nurbs nurbs_sphere(Vec3d centre, double radius) {
    return revolved(nurbs_arc({}, radius, -pi / 2, pi / 2), centre);
}

Nurbs nurbs_cylinder(Vec3d foot, double radius, double height) {
    return nurbs_cone(foot, radius, radius, height);
}

Nurbs nurbs_cone(Vec3d foot, double bottom_radius, double top_radius, double height) {
    return revolved(nurbs_polyline({{bottom_radius, 0, 0}, {top_radius, height, 0}}), foot);
}

Nurbs nurbs_torus(Vec3d centre, double ring_radius, double tube_radius) {
    return revolved(nurbs_circle({ring_radius, 0, 0}, tube_radius), centre);
}

Nurbs nurbs_plane(Vec3d origin, Vec3d along_u, Vec3d along_v) {
    const std::vector<Pole> corners{
        {origin}, {origin + along_u}, {origin + along_v}, {origin + along_u + along_v}};
    return {2, 2, 1, 1, corners, even_knots(2, 1), even_knots(2, 1)};
}

Nurbs nurbs_hills(int nu, int nv, int degree_u, int degree_v, Vec3d size) {
    Nurbs hills{nu, nv, degree_u, degree_v, {}, even_knots(nu, degree_u), even_knots(nv, degree_v)};
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            // Poles at these parameters make x and y exactly proportional to u and v, for degrees
            // of 1 or more, so the surface is a height over an even plane.
            const double u = abscissa(hills.knots_u, degree_u, i);
            const double v = abscissa(hills.knots_v, degree_v, j);
            const double height = std::sin(5 * u + 0.4) * std::cos(3 * v + 0.7 * u);
            hills.poles.push_back({{size.x * u, size.y * v, size.z * height}});
        }
    }
    return hills;
}

Vec3d bezier_point(const PoleGrid& patch, double fast, double slow) {
    const auto on_row = [&](int row) {
        return bernstein_sum(patch.nu, fast,
                             [&](int i) { return patch.poles[row * patch.nu + i]; });
    };
    return bernstein_sum(patch.nv, slow, on_row);
}

PoleGrid in_power_basis(const PoleGrid& bezier) {
    // After both passes, pole `j * nu + i` is the coefficient of fast^i * slow^j.
    return changed_and_transposed(changed_and_transposed(bezier, power_coefficients),
                                  power_coefficients);
}

PoleGrid over_ranges(const PoleGrid& powers, Vec2d fast, Vec2d slow) {
    const PoleGrid along_fast =
        changed_and_transposed(powers, [fast](const Poles& row) { return over_range(row, fast); });
    return changed_and_transposed(along_fast,
                                  [slow](const Poles& row) { return over_range(row, slow); });
}

PoleGrid bezier_hills(int nu, int nv, Vec3d size, Vec3d corner) {
    PoleGrid patch{nu, nv};
    // With degrees one below the pole counts there is a single span from 0 to 1, so the NURBS
    // poles are Bezier poles as they stand.
    for (const Pole& pole : nurbs_hills(nu, nv, nu - 1, nv - 1, size).poles) {
        patch.poles.push_back(corner + pole.point);
    }
    return patch;
}

PoleGrid sub_patch(const PoleGrid& bezier, Vec2d from, Vec2d to) {
    // The x of `from` and `to` cuts along the rows, the y across them.
    const PoleGrid strip = changed_and_transposed(
        bezier, [&](const Poles& row) { return sub_curve(row, from.x, to.x); });
    return changed_and_transposed(strip,
                                  [&](const Poles& row) { return sub_curve(row, from.y, to.y); });
}

}  // namespace fravel::kit
