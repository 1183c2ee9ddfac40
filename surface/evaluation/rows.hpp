// Evaluators that keep what the points of one v have in common: every column of poles, weighed
// together by the basis in v, is one pole of the curve that runs along u.
#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <vector>

#include "foundation/space/vec.hpp"
#include "surface/evaluation/bases.hpp"
#include "surface/shapes/patch.hpp"
#include "surface/store/nurbs.hpp"

namespace fravel::surface {

/// Equal to no parameter.
inline constexpr double no_parameter = std::numeric_limits<double>::quiet_NaN();

class PatchRow {
public:
    /// Call it whenever the patch changes.
    void forget() { second_ = no_parameter; }

    /// Fatal on a patch of an unknown type.
    [[nodiscard]] Vec3d point(const Patch& patch, double first, double second);

private:
    double second_ = no_parameter;
    std::vector<Vec3d> curve_;
};

class NurbsRows {
public:
    /// Call it whenever the surface changes; nothing is allocated afterwards.
    void prepare(const NurbsDescription& nurbs);

    /// The point of a NURBS surface. The weights count even when it is not rational.
    [[nodiscard]] Vec3d calp9(const NurbsDescription& nurbs, const PoleStore& poles, double u,
                              double v);

private:
    /// A column is weighed only when a point needs it, so a large grid costs no more than a small.
    struct Column {
        double v = no_parameter;
        WeightedSum sum;
    };

    struct Row {
        double v = no_parameter;
        SplineBasis basis{};
        std::vector<Column> columns;
    };

    template <class Degree>
    Row& row_at(const NurbsDirection& direction, Degree degree, double v);

    template <class UDegree, class VDegree>
    Vec3d weigh(const NurbsDescription& nurbs, const PoleStore& poles, Vec2d at, UDegree u_degree,
                VDegree v_degree);

    std::vector<double> u_reciprocals_;  ///< A row takes its v basis once, but every point its u.
    std::array<Row, 2> rows_;  ///< A normal takes every other point from a neighbouring row.
    std::size_t latest_ = 0;
    int first_column_ = 0;  ///< Of the last point: where the next most likely lies.
};

}  // namespace fravel::surface
