/*
 * Takes a binary model apart record by record and measures what it holds. `Records` keeps the
 * place in the file, so the order of the `take` calls is the layout itself. Pieces, lists and
 * points are built in that nesting, and `Normals` tells each level where the normals stand. Areas
 * are worked out later from the contours alone.
 */
#include "tests/kit/model_files.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "tests/kit/files.hpp"
#include "tests/kit/regions.hpp"

namespace fravel::kit {
namespace {

// A point so far out is no place but a separator: the next true point starts a new contour or
// border.
bool lifts_pen(Vec3 point) {
    return point.x > 90000;
}

class Records {
public:
    explicit Records(const std::string& name) : name_(name), records_(unformatted_records(name)) {}

    [[nodiscard]] bool at_end() const { return next_ == records_.size(); }

    /// The next record, which holds exactly that value.
    template <class Value>
    Value take() {
        // A record of another size means that the reading is out of step with the layout, so it
        // stops before the bytes are taken for a value.
        require(!at_end() && records_[next_].size() == sizeof(Value));
        return value_at<Value>(records_[next_++], 0);
    }

    void require(bool sound) const {
        if (!sound) throw std::runtime_error(name_ + ": bad after record " + std::to_string(next_));
    }

private:
    std::string name_;
    std::vector<std::string> records_;
    std::size_t next_ = 0;
};

enum class Normals { none, with_points, before_lists };

ModelPoint take_point(Records& records, Normals normals, Vec3 shared_normal = {}) {
    const ModelPoint entry = normals == Normals::with_points
                                 ? records.take<ModelPoint>()
                                 : ModelPoint{records.take<Vec3>(), shared_normal};
    // Separators too, which the contours leave out.
    records.require(is_finite(entry.point) && is_finite(entry.normal));
    return entry;
}

// A separator only lifts the pen; the next true point opens the contour. Separator, A, B,
// separator, C, D gives two contours and an entry count of 6, and two separators in a row leave no
// empty contour.
ModelCell take_list(Records& records, int count, Normals normals) {
    const Vec3 shared = normals == Normals::before_lists ? records.take<Vec3>() : Vec3();
    ModelCell cell{.entry_count = count};
    bool pen_is_up = true;
    for (int k = 0; k < count; ++k) {
        const ModelPoint entry = take_point(records, normals, shared);
        if (!lifts_pen(entry.point)) {
            if (pen_is_up) cell.contours.emplace_back();
            cell.contours.back().push_back(entry);
        }
        pen_is_up = lifts_pen(entry.point);
    }
    return cell;
}

ModelPiece take_piece(Records& records, Normals normals) {
    // Braces fix the order of evaluation: the number is read first, then the kind.
    ModelPiece piece{records.take<std::int32_t>(), records.take<std::int32_t>()};
    records.require(piece.kind >= 1 && piece.kind <= (normals == Normals::none ? 2 : 3));
    if (piece.kind == 1) {
        struct Counts {
            std::int32_t nu, nv;
        };
        const auto counts = records.take<Counts>();
        piece.nu = counts.nu;
        piece.nv = counts.nv;
        for (int k = 0; k < piece.nu * piece.nv; ++k) {
            piece.grid.push_back(take_point(records, normals));
        }
        return piece;
    }
    if (piece.kind == 3) normals = Normals::before_lists;
    // A count of 0 ends the piece.
    while (const int count = records.take<std::int32_t>()) {
        piece.lists.push_back(take_list(records, count, normals));
    }
    return piece;
}

std::vector<ModelPiece> read_model(const std::string& name, Normals normals) {
    Records records(name);
    std::vector<ModelPiece> model;
    while (!records.at_end()) model.push_back(take_piece(records, normals));
    return model;
}

/// Square to the contour, and as long as its area.
Vec3d area_vector(const ModelContour& contour) {
    Vec3d twice;
    // A fan of triangles from the first point. Their cross products carry signs, so what a concave
    // corner counts too much is taken off again. A closing point that repeats the first adds
    // nothing, and fewer than three points give zero.
    for (std::size_t k = 2; k < contour.size(); ++k) {
        const Vec3 first = contour.front().point;
        twice += cross(contour[k - 1].point - first, contour[k].point - first);
    }
    return twice / 2;
}

/// Whether most of one contour lies inside the other, seen square to that.
bool lies_in(const ModelContour& inner, const ModelContour& outer) {
    const Vec3d normal = area_vector(outer);
    // The outer contour must have the larger area. This also keeps a contour from lying in itself,
    // since `area` compares each one with itself too.
    if (length(normal) <= length(area_vector(inner))) return false;

    // The helper axis must not run along the normal, or the cross product vanishes. The two flat
    // axes differ in length, but that stretches outline and points alike and leaves inside and
    // outside as they are.
    const bool is_level = std::abs(normal.z) > length(normal) / 2;
    const Vec3d across = cross(normal, is_level ? Vec3d(1, 0, 0) : Vec3d(0, 0, 1));
    const auto flat = [&](const ModelPoint& entry) {
        return Vec2d(dot(entry.point, across), dot(entry.point, cross(normal, across)));
    };
    Polygon outline(outer.size());
    std::ranges::transform(outer, outline.begin(), flat);
    const auto is_inside = [&](const ModelPoint& entry) { return contains(outline, flat(entry)); };
    // More than half must lie inside, so a few points that touch the outline do not decide.
    return 2 * std::ranges::count_if(inner, is_inside) > std::ssize(inner);
}

}  // namespace

double ModelCell::area() const {
    double sum = 0;
    for (const ModelContour& contour : contours) {
        // Counts the contours around this one. A square of area 100 with a hole of 16 and an
        // island of 4 in the hole has depths 0, 1 and 2: 100 - 16 + 4 = 88.
        const auto depth = std::ranges::count_if(
            contours, [&](const ModelContour& other) { return lies_in(contour, other); });
        sum += (depth % 2 == 0 ? 1 : -1) * length(area_vector(contour));
    }
    return sum;
}

bool ModelCell::is_closed(double tolerance) const {
    return std::ranges::all_of(contours, [tolerance](const ModelContour& contour) {
        return distance(contour.front().point, contour.back().point) <= tolerance;
    });
}

std::vector<ModelCell> ModelPiece::cells() const {
    if (kind != 1) return lists;
    const auto node = [this](int i, int j) { return grid[j * nu + i]; };
    std::vector<ModelCell> cells;
    for (int j = 0; j + 1 < nv; ++j) {
        for (int i = 0; i + 1 < nu; ++i) {
            // The first node comes again at the end, so the cell is closed and has 5 entries.
            const ModelContour sides{node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1),
                                     node(i, j)};
            cells.push_back({{sides}, 5});
        }
    }
    return cells;
}

std::vector<ModelPiece> read_surface_model(const std::string& name) {
    return read_model(name, Normals::with_points);
}

std::vector<ModelPiece> read_facet_model(const std::string& name) {
    return read_model(name, Normals::none);
}

std::map<int, double> areas_of(const std::vector<ModelPiece>& model) {
    std::map<int, double> areas;
    for (const ModelPiece& piece : model) {
        for (const ModelCell& cell : piece.cells()) areas[piece.number] += cell.area();
    }
    return areas;
}

std::vector<ModelPoint> points_of(const std::vector<ModelPiece>& model) {
    std::vector<ModelPoint> points;
    for (const ModelPiece& piece : model) {
        // Taken from the grid itself: `cells` would repeat the nodes that neighbouring cells
        // share.
        points.insert(points.end(), piece.grid.begin(), piece.grid.end());
        for (const ModelCell& cell : piece.lists) {
            for (const ModelContour& contour : cell.contours) {
                points.insert(points.end(), contour.begin(), contour.end());
            }
        }
    }
    return points;
}

std::vector<Border> read_borders(const std::string& name) {
    struct Entry {
        Vec3 point;
        std::int32_t number;
    };
    Records records(name);
    std::vector<Border> borders;
    while (!records.at_end()) {
        const auto entry = records.take<Entry>();
        if (lifts_pen(entry.point)) {
            records.require(entry.point == Vec3(99999, 99999, 99999));
            borders.push_back({entry.number});
        } else {
            // Each point repeats the number of the separator that opened its border, and none may
            // come before the first separator.
            records.require(!borders.empty() && borders.back().number == entry.number);
            borders.back().points.push_back(entry.point);
        }
    }
    // A separator with no point after it leaves an empty border.
    std::erase_if(borders, [](const Border& border) { return border.points.empty(); });
    return borders;
}

}  // namespace fravel::kit
