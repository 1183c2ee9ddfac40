// Both real programs on surfaces whose true shape is known.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/space/segment.hpp"
#include "tests/kit/cad_faces.hpp"
#include "tests/kit/display_file.hpp"
#include "tests/kit/known_surfaces.hpp"
#include "tests/kit/surface_text.hpp"
#include "tests/programs/facetmk/pair.hpp"

namespace fravel::facetmk {
namespace {

using kit::KnownSurface;
using kit::ModelCell;
using kit::ModelPiece;
using kit::ModelPoint;
using kit::Trimming;

// Meshes surfaces whose exact shape can be worked out and measures the written cells, facets,
// borders and outlines against it. A test joins surface texts into one part, runs mesh() on a Pair
// and sorts what came out by surface number with written_by(). A Proof, made with the trimming and
// the offset that were asked for, then checks one such group: areas as a ratio, places and normals
// at a sample of points. The CadFaces tests compare areas alone, for faces that are thin, cut at a
// seam or made from a seed.
double degrees_between(Vec3d a, Vec3d b) {
    // The absolute value makes opposite normals count as equal, so the result is from 0 to 90.
    // atan2 stays accurate for the small angles asked for here, where an arc cosine would lose
    // digits.
    return std::atan2(length(cross(a, b)), std::abs(dot(a, b))) * 180 / std::numbers::pi;
}

/// A few dozen, spread over all of them: finding a point's place on the true surface is slow.
template <class Item>
std::vector<Item> some_of(const std::vector<Item>& all) {
    // The | 1 binds last and makes the stride odd, so that it is never 0 and does not keep step
    // with a pattern of two or four. 100 items give 4 | 1 = 5 and a sample of 20; fewer than 48
    // are all taken.
    const std::size_t stride = all.size() / 24 | 1;
    std::vector<Item> some;
    for (std::size_t k = 0; k < all.size(); k += stride) some.push_back(all[k]);
    return some;
}

std::vector<ModelCell> cells_of(const std::vector<ModelPiece>& model) {
    std::vector<ModelCell> all;
    for (const ModelPiece& piece : model) {
        for (const ModelCell& cell : piece.cells()) all.push_back(cell);
    }
    return all;
}

Vec3d middle_of(const kit::ModelContour& contour) {
    Vec3d sum;
    // A closed contour repeats its first point at the end, so the sum starts at 1: the five
    // entries of a quadrangle are divided by 4. It needs at least two entries.
    for (std::size_t k = 1; k < contour.size(); ++k) sum += contour[k].point;
    return sum / (static_cast<double>(contour.size()) - 1);
}

double distance_to(const std::vector<kit::Border>& borders, Vec3 point) {
    // Stays infinite when there is no border segment, so a missing border fails the check instead
    // of passing it.
    double least = HUGE_VAL;
    for (const kit::Border& border : borders) {
        for (std::size_t k = 1; k < border.points.size(); ++k) {
            least = std::min(least,
                             Segment3{border.points[k - 1], border.points[k]}.distance_to(point));
        }
    }
    return least;
}

template <class Item>
std::vector<Item> with_number(std::vector<Item> items, int number) {
    std::erase_if(items, [number](const Item& item) { return item.number != number; });
    return items;
}

/// What both programs made of one surface.
struct Written {
    std::vector<ModelPiece> surfaces;
    std::vector<ModelPiece> facets;
    std::vector<kit::Border> borders;
    std::vector<Polyline3> outlines;
};

std::vector<Written> written_by(const Pair& pair) {
    const Written all{pair.surfaces(), pair.facets(), pair.borders()};
    std::vector<Written> each;
    // The display file decides which surfaces there are and in what order; the tests pick theirs
    // by that place with at().
    for (const auto& [number, outlines] : kit::read_display(pair.tmp("visu.new"))) {
        each.push_back({with_number(all.surfaces, number), with_number(all.facets, number),
                        with_number(all.borders, number), outlines});
    }
    return each;
}

/// With every twelfth corner of the hole, which is quicker to integrate along.
kit::Loops coarsened(kit::Loops loops) {
    for (std::size_t hole = 1; hole < loops.size(); ++hole) {
        std::vector<Vec2d> corners;
        for (std::size_t k = 0; k < loops[hole].size(); k += 12) corners.push_back(loops[hole][k]);
        loops[hole] = corners;
    }
    return loops;
}

class Proof {
public:
    Proof(const KnownSurface& truth, Trimming trimming, double offset)
        : truth_(truth),
          limits_(coarsened(kit::limits_of(trimming))),
          offset_(offset),
          area_(truth.area(limits_, offset)),
          is_sampled_(truth.type == 17 || truth.type == 18) {}

    void check(const Written& written) const {
        SCOPED_TRACE(testing::Message() << limits_.size() << " loops, offset " << offset_);
        if (truth_.type != 41) check_model(written.surfaces, 0.003);
        check_model(written.facets, 0.01);
        for (const ModelCell& cell : some_of(cells_of(written.surfaces))) {
            check_cell(cell.contours.at(0));
        }

        Polyline3 drawn;
        for (const kit::Border& border : written.borders) {
            drawn.insert(drawn.end(), border.points.begin(), border.points.end());
        }
        for (const Vec3 point : some_of(drawn)) check_point(point);
        for (const Polyline3& outline : written.outlines) {
            for (const Vec3 point : some_of(outline)) {
                ASSERT_LT(distance_to(written.borders, point), 0.03);
            }
        }
    }

private:
    void check_point(Vec3 point) const {
        // Generatrices are polylines, true within 0.005.
        ASSERT_NEAR(truth_.height_of(point), offset_, is_sampled_ ? 0.008 : 0.001);
        const Vec2d place = truth_.place_of(point);
        ASSERT_TRUE(kit::is_inside(limits_, place) || kit::distance_to(limits_, place) < 0.002);
    }

    void check_model(const std::vector<ModelPiece>& model, double area_tolerance) const {
        double area = 0;
        for (const ModelCell& cell : cells_of(model)) {
            ASSERT_TRUE(cell.is_closed(0.001));
            area += cell.area();
        }
        // A ratio, so that one tolerance suits surfaces of any size: 0.003 allows 0.3 percent.
        // Missing cells and overlapping ones both show.
        EXPECT_NEAR(area / area_, 1, area_tolerance);
        for (const ModelPoint& entry : some_of(kit::points_of(model))) check_point(entry.point);
    }

    void check_cell(const kit::ModelContour& contour) const {
        const Vec3 first = contour.front().normal;
        const bool has_one_normal =
            std::ranges::all_of(contour, [&](const ModelPoint& p) { return p.normal == first; });
        const Vec2d middle = truth_.place_of(middle_of(contour));
        // A cell with the same normal at every corner is judged at its middle; otherwise the first
        // normal is compared at the corner it belongs to.
        const Vec2d place = has_one_normal ? middle : truth_.place_of(contour.front().point);
        // A cell in the hole would have its middle there, even with its corners on the limits.
        ASSERT_TRUE(truth_.is_planar() || kit::is_inside(limits_, middle) ||
                    kit::distance_to(limits_, middle) < 0.01);
        ASSERT_NEAR(length(first), 1, 1e-5);
        // Normals must be written pointing up, whatever way the true one points, which is why
        // degrees_between() ignores the sign.
        ASSERT_GE(first.z, 0);
        // The single normal of a cut cell belongs to the centre of the whole one.
        if (!has_one_normal || kit::distance_to(limits_, middle) > 0.05) {
            ASSERT_LT(degrees_between(first, truth_.normal(place)), is_sampled_ ? 2 : 1);
        }
    }

    const KnownSurface& truth_;
    // Must stay above area_, which is worked out from it during construction.
    kit::Loops limits_;
    double offset_;
    double area_;
    bool is_sampled_;
};

class EveryType : public testing::TestWithParam<KnownSurface> {};

TEST_P(EveryType, LiesOnTheTrueSurfaceAndFillsItsLimits) {
    const KnownSurface& truth = GetParam();
    const std::string whole = truth.text(Trimming::none);
    const std::string trimmed = truth.text(Trimming::with_hole);
    // A reference opposite the normal turns the offset over, and a reference along it keeps it.
    const Vec3d normal = truth.normal({0.5, 0.5});
    // After the two plain surfaces come four with the offsets 1.5, -1.5, -1.5 and -1.5: a
    // reference of -normal makes 1.5 into -1.5, and in the last one normal keeps -1.5. The order
    // must match the at() calls below.
    const std::string offsets = kit::offset_text(1.5) + whole + kit::offset_text(1.5, -normal) +
                                trimmed + kit::offset_text(1.5, -normal) + whole +
                                kit::offset_text(-1.5, normal) + trimmed;
    const Pair pair(whole + trimmed + (truth.is_planar() ? "" : offsets));
    pair.mesh();

    const std::vector<Written> written = written_by(pair);
    Proof(truth, Trimming::none, 0).check(written.at(0));
    if (truth.can_be_trimmed()) Proof(truth, Trimming::with_hole, 0).check(written.at(1));
    // No offsets were added for a plane, so at(2) would throw.
    if (truth.is_planar()) return;
    Proof(truth, Trimming::none, 1.5).check(written.at(2));
    Proof(truth, Trimming::with_hole, -1.5).check(written.at(3));
    Proof(truth, Trimming::none, -1.5).check(written.at(4));
    Proof(truth, Trimming::with_hole, -1.5).check(written.at(5));
}

INSTANTIATE_TEST_SUITE_P(Known, EveryType, testing::ValuesIn(kit::known_surfaces()),
                         [](const auto& known) { return known.param.name; });

TEST(Facettes, LieOnTheTrueSurfaceToo) {
    const KnownSurface truth = kit::known_surface("Nurbs");
    const Pair pair(truth.text(Trimming::none) + kit::offset_text(1.5) +
                    truth.text(Trimming::with_hole));
    kit::write_file("forcefacet.tmp", "");
    pair.mesh();
    const std::vector<Written> written = written_by(pair);
    Proof(truth, Trimming::none, 0).check(written.at(0));
    Proof(truth, Trimming::with_hole, 1.5).check(written.at(1));
}

TEST(Offset, HoldsUpToThePolesOfASphere) {
    constexpr Vec3d centre{40, -10, 25};
    const Pair pair(kit::offset_text(2) + kit::nurbs_text(kit::nurbs_sphere(centre, 10)));
    pair.mesh();
    for (const ModelPoint& entry : kit::points_of(pair.surfaces())) {
        // Radius 10 and offset 2 give 12. At a pole one side of the parameter field shrinks to a
        // point, so the cross product of the two derivatives vanishes and gives no normal there.
        ASSERT_NEAR(distance(entry.point, centre), 12, 0.002);
    }
    // Normals from one-sided differences leave a gap of 0.03 between the offset pieces.
    EXPECT_NEAR(kit::areas_of(pair.surfaces())[first_number] / (4 * std::numbers::pi * 144), 1,
                0.005);
}

TEST(CadFaces, KeepANarrowStripAndACornerOnASeamOfAShortRange) {
    constexpr double round = 2 * std::numbers::pi * 5;
    kit::Nurbs cylinder = kit::nurbs_cylinder({}, 5, 10);
    for (double& knot : cylinder.knots_u) knot *= 0.004;
    // Each side becomes a curve of its own, written from its end to its start. The last corner has
    // to repeat the first, or one side would be missing.
    const auto part_inside = [&](const std::vector<Vec2d>& corners) {
        std::string text = kit::nurbs_text(cylinder);
        for (std::size_t k = 1; k < corners.size(); ++k) {
            text += kit::uv_polyline_text({corners[k], corners[k - 1]});
        }
        return text;
    };
    const Pair pair(part_inside(kit::uv_rectangle({0.0005, 0.5}, {0.0025, 0.503})) +
                    part_inside(kit::uv_rectangle({0, 0}, {0.004, 0.6})));
    pair.mesh();
    std::map<int, double> areas = kit::areas_of(pair.surfaces());
    // The strip covers 0.002 of the range 0.004, half a turn, and 0.003 of the height 10, so it is
    // about 15.7 by 0.03. The second face goes once round and has both its side edges on the seam.
    EXPECT_NEAR(areas[first_number] / (round / 2 * 0.03), 1, 0.01);
    EXPECT_NEAR(areas[first_number + 1] / (round * 6), 1, 0.01);
}

TEST(CadFaces, KeepAThinFaceOnAHugePlane) {
    kit::Nurbs plane = kit::nurbs_plane({-5e4, -5e4, 0}, {1e5, 0, 0}, {0, 1e5, 0});
    // Knots equal to the coordinates make one parameter unit one unit of length, so the rectangle
    // measures 20 by 1 on a plane 100000 wide.
    plane.knots_u = plane.knots_v = {-5e4, -5e4, 5e4, 5e4};
    const Pair pair(kit::nurbs_text(plane) +
                    kit::uv_polyline_text(kit::uv_rectangle({0, 0}, {20, 1})));
    pair.mesh();
    EXPECT_NEAR(kit::areas_of(pair.surfaces())[first_number] / 20, 1, 0.02);
}

TEST(CadFaces, KeepTheirAreas) {
    std::vector<kit::CadFace> faces;
    std::string part;
    const auto add = [&](std::uint32_t seed) {
        part += faces.emplace_back(kit::cad_face(seed)).text;
    };
    for (std::uint32_t seed = 0; seed < 40; ++seed) add(seed);
    add(5462);  // Its knot spans are under 0.05 wide.
    const Pair pair(part);
    pair.mesh();
    std::map<int, double> areas = kit::areas_of(pair.surfaces());
    for (int k = 0; k < std::ssize(faces); ++k) {
        // operator[] gives 0 for a surface that has no entry, so a lost face fails here with its
        // description instead of throwing.
        EXPECT_NEAR(areas[first_number + k] / faces[k].area, 1, 0.02)
            << k << ": " << faces[k].description;
    }
}

}  // namespace
}  // namespace fravel::facetmk
