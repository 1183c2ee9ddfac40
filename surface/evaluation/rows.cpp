/*
 * Evaluates points of polynomial patches and of NURBS surfaces while reusing work between points
 * that share a v. Both evaluators weigh the poles with the basis in v first, which leaves the
 * poles of one curve along u, and then evaluate that curve at u. The stored results are keyed by
 * the parameter alone, so they hold for one surface until `forget` or `prepare` resets the keys to
 * NaN, which no comparison matches.
 */
#include "surface/evaluation/rows.hpp"

#include "support/run/errfuns.hpp"

namespace fravel::surface {

Vec3d PatchRow::point(const Patch& patch, double first, double second) {
    const bool bezier =
        patch.type == EntityType::BezierPoles || patch.type == EntityType::BezierPatch;
    if (!bezier && patch.type != EntityType::PowerPatch) {
        support::errfat("calpo", "type de surface % inconnu", {code_of(patch.type)});
    }
    if (second != second_) {
        const PolynomialBasis basis =
            bezier ? basbez(second, patch.second_count) : baspui(second, patch.second_count);
        curve_.assign(patch.first_count, Vec3d());
        for (int j = 0; j < patch.second_count; ++j) {
            for (int i = 0; i < patch.first_count; ++i)
                curve_[i] += basis.values[j] * patch.pole(i, j);
        }
        second_ = second;
    }
    return bezier ? evbezr(curve_, first) : evpuis(curve_, first);
}

void NurbsRows::prepare(const NurbsDescription& nurbs) {
    u_reciprocals_ = knot_reciprocals(nurbs.u.knots, nurbs.u.degree);
    for (Row& row : rows_) {
        row.v = no_parameter;
        row.columns.assign(nurbs.u.pole_count, Column());
    }
}

template <class Degree>
NurbsRows::Row& NurbsRows::row_at(const NurbsDirection& direction, Degree degree, double v) {
    // Read before the switch below, so that the hint is the knot span of the row used last, whose
    // v is probably close by.
    const int hint = rows_[latest_].basis.first;
    // Two rows serve a caller that alternates between two values of v: the older row is tried
    // first, and its basis is computed again only when it holds yet another v.
    latest_ = 1 - latest_;
    Row& row = rows_[latest_];
    if (row.v != v) {
        row.basis = basnrb(direction.knots, degree, v, hint);
        row.v = v;
    }
    return row;
}

template <class UDegree, class VDegree>
Vec3d NurbsRows::weigh(const NurbsDescription& nurbs, const PoleStore& poles, Vec2d at,
                       UDegree u_degree, VDegree v_degree) {
    const int u_count = u_degree + 1;
    const int v_count = v_degree + 1;
    Row& row = rows_[latest_].v == at.y ? rows_[latest_] : row_at(nurbs.v, v_degree, at.y);
    const SplineBasis along = basnrb(nurbs.u.knots, u_degree, at.x, first_column_, u_reciprocals_);
    first_column_ = along.first;

    for (int i = along.first; i < along.first + u_count; ++i) {
        // A row that takes a new v keeps its old columns. Their own v then differs from at.y,
        // which marks them as stale without a pass over the whole row.
        if (row.columns[i].v == at.y) continue;
        WeightedSum column;
#pragma GCC unroll 4
        for (int j = 0; j < v_count; ++j) {
            column.add(row.basis.values[j], poles.polget(i, row.basis.first + j));
        }
        row.columns[i] = {at.y, column};
    }
    WeightedSum sum;
#pragma GCC unroll 4
    for (int i = 0; i < u_count; ++i) sum.add(along.values[i], row.columns[along.first + i].sum);
    return nurbs.is_rational() ? sum.mean() : sum.point;
}

Vec3d NurbsRows::calp9(const NurbsDescription& nurbs, const PoleStore& poles, double u, double v) {
    return with_known_degree(nurbs.u.degree, [&](auto u_degree) {
        return with_known_degree(nurbs.v.degree, [&](auto v_degree) {
            return weigh(nurbs, poles, {u, v}, u_degree, v_degree);
        });
    });
}

}  // namespace fravel::surface
