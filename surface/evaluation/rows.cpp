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
    for (Row& row : rows_) {
        row.v = no_parameter;
        row.columns.assign(nurbs.u.pole_count, Column());
    }
}

NurbsRows::Row& NurbsRows::row_at(const NurbsDirection& direction, double v) {
    if (rows_[latest_].v == v) return rows_[latest_];
    const int hint = rows_[latest_].basis.first;
    latest_ = 1 - latest_;
    Row& row = rows_[latest_];
    if (row.v != v) {
        row.basis = basnrb(direction.knots, direction.degree, v, hint);
        row.v = v;
    }
    return row;
}

Vec3d NurbsRows::calp9(const NurbsDescription& nurbs, const PoleStore& poles, double u, double v) {
    Row& row = row_at(nurbs.v, v);
    const SplineBasis along = basnrb(nurbs.u.knots, nurbs.u.degree, u, first_column_);
    first_column_ = along.first;

    WeightedSum sum;
    for (int i = 0; i < along.count; ++i) {
        Column& column = row.columns[along.first + i];
        if (column.v != v) {
            WeightedSum weighed;
            for (int j = 0; j < row.basis.count; ++j) {
                weighed.add(row.basis.values[j],
                            poles.polget(along.first + i, row.basis.first + j));
            }
            column = {v, weighed};
        }
        sum.add(along.values[i], column.sum);
    }
    return nurbs.is_rational() ? sum.mean() : sum.point;
}

}  // namespace fravel::surface
