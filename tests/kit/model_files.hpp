// The model that facetmk writes, read as the front-end does and without the program's code. A file
// that breaks its layout, or holds a value that is not finite, throws.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "foundation/space/vec.hpp"

namespace fravel::kit {

struct ModelPoint {
    Vec3 point;
    Vec3 normal;  ///< Zero in a facet file.
};

using ModelContour = std::vector<ModelPoint>;

/// One list: a cell of a grid, or a plane face.
struct ModelCell {
    std::vector<ModelContour> contours;  ///< Without their separators.
    int entry_count = 0;                 ///< With them.

    /// What the contours enclose by the even-odd rule, whichever way round they run.
    [[nodiscard]] double area() const;

    /// Whether every contour ends within the tolerance of its start.
    [[nodiscard]] bool is_closed(double tolerance) const;
};

/// A plane face or a piece of a surface.
struct ModelPiece {
    int number = 0;
    int kind = 0;  ///< 1 a grid, 2 lists, 3 lists that each begin with their normal.
    int nu = 0;
    int nv = 0;
    std::vector<ModelPoint> grid;  ///< Row by row.
    std::vector<ModelCell> lists;

    /// The lists, or the cells of the grid.
    [[nodiscard]] std::vector<ModelCell> cells() const;
};

/// frvsurf.new.
[[nodiscard]] std::vector<ModelPiece> read_surface_model(const std::string& name);

/// facet.new or mesure.res.
[[nodiscard]] std::vector<ModelPiece> read_facet_model(const std::string& name);

/// The area of the cells of each surface number.
[[nodiscard]] std::map<int, double> areas_of(const std::vector<ModelPiece>& model);

/// The points of the grids and of the contours.
[[nodiscard]] std::vector<ModelPoint> points_of(const std::vector<ModelPiece>& model);

struct Border {
    int number = 0;
    Polyline3 points;  ///< Never empty.
};

/// bordusi.new.
[[nodiscard]] std::vector<Border> read_borders(const std::string& name);

}  // namespace fravel::kit
