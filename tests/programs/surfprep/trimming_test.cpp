// Closing contours and cutting them into pieces, against exact areas in (u, v).
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "programs/surfprep/trimming/breakpoints.hpp"
#include "programs/surfprep/trimming/cell_edges.hpp"
#include "programs/surfprep/trimming/cutting.hpp"
#include "tests/kit/dice.hpp"
#include "tests/programs/surfprep/prepared.hpp"

namespace fravel::surfprep {
namespace {

using Loop = std::vector<Vec2d>;

// Each loop becomes its points at height 0 followed by one separator entry, so coupcel gets the
// whole region as a single polyline. The pieces come back through the callback in the order
// coupcel hands them out.
std::vector<CellPiece> cut(const Loops& loops, const BreakpointLists& lines) {
    Polyline3 contour;
    for (const Loop& loop : loops) {
        for (const Vec2d point : loop) contour.emplace_back(point, 0);
        contour.emplace_back(separator, separator, separator);
    }
    const ParameterBox box = lines.box();
    CurrentSurface plate;
    // The plane maps the box of the lines onto a 90 by 90 square, however wide the box is. Lines
    // from 0 to 3 give 30 units of length per unit of u, lines from 0 to 0.002 give 45000. A box
    // with a span of zero would divide by zero.
    plate.load(surface::ParametricPlane{{}, {90 / box.u.span(), 0, 0}, {0, 90 / box.v.span(), 0}});
    std::vector<CellPiece> found;
    coupcel(contour, lines, plate, 0.005,
            [&](CellPiece piece) { found.push_back(std::move(piece)); });
    return found;
}

// Adds up the pieces in (u, v). Since the pieces must tile the region, a lost piece lowers the sum
// and a doubled one raises it.
double area_of(const std::vector<CellPiece>& found) {
    double area = 0;
    for (const CellPiece& piece : found) {
        const Loops limits = limits_of({{}, piece.cell, piece.trim});
        // EXPECT rather than ASSERT, because ASSERT leaves with a plain return, which a function
        // returning double cannot do. Reading front and back needs at least one point in each
        // loop.
        for (const Loop& loop : limits) EXPECT_EQ(loop.front(), loop.back());
        area += enclosed_area(limits);
    }
    return area;
}

const BreakpointLists three_by_three{{0, 1, 2, 3}, {0, 1, 2, 3}};

// Covers the three outcomes for a cell: partly covered gives a piece with trim, fully covered a
// piece with empty trim, and not covered no piece.
TEST(Cutting, GivesWholeCellsNoLimitsAndTheOutsideNoPiece) {
    const auto inner = cut({uv_rectangle({1.2, 0.3}, {1.7, 0.6})}, three_by_three);
    ASSERT_EQ(inner.size(), 1);
    EXPECT_EQ(inner[0].cell, (ParameterBox{{1, 2}, {0, 1}}));
    EXPECT_EQ(inner[0].extent, (ParameterBox{{1.2F, 1.7F}, {0.3F, 0.6F}}));
    // The five points of the closed rectangle and one separator.
    EXPECT_EQ(inner[0].trim.size(), 6);

    const auto around = cut({uv_rectangle({0.5, 0.5}, {2.5, 2.5})}, three_by_three);
    ASSERT_EQ(around.size(), 9);
    // The rectangle from 0.5 to 2.5 cuts the eight outer cells and covers only the middle one.
    // Cells are counted with v running fastest, so the middle is 3 * 1 + 1 = 4, and piece 1 is the
    // cell at u 0 to 1, v 1 to 2.
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(around[i].trim.empty(), i == 4) << i;
    EXPECT_EQ(around[1].cell, (ParameterBox{{0, 1}, {1, 2}}));

    EXPECT_TRUE(cut({uv_rectangle({4, 4}, {5, 5})}, {{0, 1}, {0, 1}}).empty());
}

// The L shape covers three cells along the bottom and two more up the left side, five in all. Its
// corners and sides lie exactly on lines, and the four cells in the notch share borders with it,
// yet must give no piece.
TEST(Cutting, MovesPointsOffTheLinesAndLeavesANotchOnThemEmpty) {
    const auto notched =
        cut({{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}, {0, 0}}}, three_by_three);
    ASSERT_EQ(notched.size(), 5);
    for (const CellPiece& piece : notched) EXPECT_TRUE(piece.trim.empty());
    // Comes to 0.000075. Points on the outer lines are expected this far inside, so the extents
    // run from 0.000075 to 2.999925 and not from 0 to 3.
    constexpr float clearance = 3.0F / 4 / 10000;
    EXPECT_FLOAT_EQ(notched.front().extent.u.start, clearance);
    EXPECT_FLOAT_EQ(notched.back().extent.u.end, 3 - clearance);
}

// The zigzag crosses the line u = 1 at v = 0.3, 0.5 and 0.7. The first two pair up into a segment
// along the line, and 0.7 has no partner, so nothing may start from it.
TEST(Cutting, PairsTheCrossingsOfALineAndLeavesAnUnpairedLastOneOut) {
    const Polyline3 zigzag{{separator, separator, separator},
                           {0.5, 0.2, 0},
                           {1.5, 0.4, 0},
                           {0.5, 0.6, 0},
                           {1.5, 0.8, 0},
                           {separator, separator, separator}};
    // The list holds the three sides of the contour first and the segments on the lines after
    // them, so back() is the one piece of u = 1.
    const TrimSegmentList list = segcel(zigzag, {{0, 1, 2}, {0, 1}});
    ASSERT_EQ(list.contour_count, 3);
    ASSERT_EQ(list.segments.size(), 4);
    const Segment2 inside = list.segments.back();
    EXPECT_EQ(inside.from.x, 1);
    EXPECT_EQ(inside.to.x, 1);
    EXPECT_FLOAT_EQ(inside.from.y, 0.3F);
    EXPECT_FLOAT_EQ(inside.to.y, 0.5F);
}

// The side from (0, 0) to (tip, tip) runs through the node (1, 1), where it crosses a u line and a
// v line at the same point. The region has the area 1.125 * tip, so a tip of 1.6 must give 1.8.
TEST(Cutting, KeepsASideThatRunsThroughTheCornersOfCells) {
    // Counting in whole hundredths keeps rounding errors from adding up over the loop.
    for (int hundredths = 101; hundredths < 200; ++hundredths) {
        const double tip = hundredths / 100.0;
        const Loops triangle{{{0, 0}, {tip, tip}, {0.25, 2.5}, {0, 0}}};
        EXPECT_NEAR(area_of(cut(triangle, three_by_three)), enclosed_area(triangle), 1e-3) << tip;
    }
}

// The three sides are separate open curves, and the second runs against the direction the other
// two would need for one loop. The triangle has legs of 0.001, hence the area 0.5e-6, and fills
// half of one cell. The tolerance is absolute, so it has to be far below that area.
TEST(Cutting, FindsTheWidthOfATinyRegionHoweverItsSidesRun) {
    const Loops sides{{{0.001, 0.001}, {0.002, 0.001}},
                      {{0.001, 0.001}, {0.001, 0.002}},
                      {{0.002, 0.001}, {0.001, 0.002}}};
    const std::vector<float> lines{0, 0.001, 0.002};
    EXPECT_NEAR(area_of(cut(sides, {lines, lines})), 0.5e-6, 1e-9);
}

/// Regions of the unit square that are awkward for the lines of a grid.
class RandomRegion {
public:
    // The region is built in the unit square, then shifted and scaled. A seed fixes the sequence
    // of draws, so adding, removing or reordering a draw changes the region that a seed stands
    // for.
    explicit RandomRegion(std::uint32_t seed)
        : dice_(seed), u_(random_lines()), v_(random_lines()) {
        // The shift is counted in spans. At 20 spans from the origin the float coordinates have
        // far fewer digits left for the region itself, which is part of what makes it awkward.
        const Vec2d start = dice_.heads() ? Vec2d() : Vec2d(size(0.001, 20), -size(0.001, 20));
        const Vec2d span{size(0.002, 2000), size(0.002, 2000)};
        // Lines and points both go through this one calculation and its rounding to float. A
        // corner put exactly on a line in the unit square therefore still has the same coordinate
        // as that line afterwards.
        const auto placed = [&](Vec2d at) {
            return Vec2((start.x + at.x) * span.x, (start.y + at.y) * span.y);
        };
        for (const double u : u_) lines.u.push_back(placed({u, 0}).x);
        for (const double v : v_) lines.v.push_back(placed({0, v}).y);
        // The six kinds take turns with the seed, and the remainder 5 goes to the default case.
        loops = random_loops(seed % 6);
        for (Loop& loop : loops) {
            for (Vec2d& point : loop) point = placed(point);
            // The shapes come without a closing point. Copying the first point after it was placed
            // makes both ends equal to the last bit.
            loop.push_back(loop.front());
            // Loops are turned round one by one, so a hole may run the same way as its outline.
            if (dice_.heads()) std::ranges::reverse(loop);
        }
    }

    BreakpointLists lines;
    Loops loops;

private:
    // Spreads the draws evenly over the orders of magnitude, where a plain draw would hardly give
    // a small value. With limits 0.002 and 2000, a draw of 0.5 gives 0.002 * 1000 = 2. The low
    // limit must be above zero.
    double size(double low, double high) { return low * std::pow(high / low, dice_.between(0, 1)); }
    // Both limits can come up: count(1, 12) draws from 1 to 12.99 and drops the fraction. With
    // high + 1 the draw could reach 13.
    int count(int low, int high) { return static_cast<int>(dice_.between(low, high + 0.99)); }
    double one_of(const std::vector<double>& values) {
        return values[count(0, static_cast<int>(values.size()) - 1)];
    }

    // Gives 2 to 13 ascending values from 0 to 1. An unevenness of 1 makes the cells equally wide,
    // and 30 lets one be up to thirty times as wide as another.
    std::vector<double> random_lines() {
        const double unevenness = dice_.heads() ? 1 : 30;
        std::vector<double> values{0};
        for (int left = count(1, 12); left > 0; --left) {
            values.push_back(values.back() + size(1, unevenness));
        }
        // The last value is the divisor and is itself divided last, so the others still see the
        // full length: 0, 2, 8 becomes 0, 0.25, 1.
        for (double& value : values) value /= values.back();
        return values;
    }

    static Loop box(Vec2d low, Vec2d high) { return {low, {high.x, low.y}, high, {low.x, high.y}}; }

    // The angle grows steadily, so the outline cannot cross itself however much the reach varies.
    // No corner is farther from the centre than the radius.
    Loop star(Vec2d centre, double radius) {
        const int corners = count(4, 30);
        Loop loop;
        for (int i = 0; i < corners; ++i) {
            const double angle = 2 * std::numbers::pi * i / corners;
            const double reach = radius * dice_.between(0.4, 1);
            loop.push_back(centre + reach * Vec2d(std::cos(angle), std::sin(angle)));
        }
        return loop;
    }

    /// From the lower border up to the lines: in steps, or from node to node.
    Loop skyline() {
        const bool in_steps = dice_.heads();
        // Without noise the corners sit exactly on lines and nodes. With it they miss them by a
        // hair, and may also lie slightly outside the unit square.
        const double noise = dice_.heads() ? size(1e-7, 1e-4) : 0;
        // Leaves out the line at 0, so each column has some height. At least one line remains,
        // which one_of needs.
        const std::vector<double> heights(v_.begin() + 1, v_.end());
        Loop loop{{1, 0}, {0, 0}};
        for (const double u : u_) {
            if (in_steps && u > 0) loop.push_back({u, loop.back().y});
            if (!in_steps || u < 1) loop.push_back({u, one_of(heights)});
        }
        for (Vec2d& point : loop)
            point += {dice_.between(-noise, noise), dice_.between(-noise, noise)};
        return loop;
    }

    Loops perforated() {
        Loops plate{box({0, 0}, {1, 1})};
        const int rows = count(1, 8);
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < rows; ++j) {
                // Each hole sits in the middle of its own square of side 1 / rows, and its radius
                // is at most half that side. So holes do not overlap, and the area stays the plate
                // less the holes.
                plate.push_back(star(Vec2d(i + 0.5, j + 0.5) / rows, size(0.02, 0.5) / rows));
            }
        }
        return plate;
    }

    Loops random_loops(unsigned kind) {
        const double thin = size(0.001, 0.05);
        // A strip can start exactly on a line. The limit 1 - thin keeps it within the square when
        // the line drawn is the last one.
        const double line = std::min(one_of(u_), 1 - thin);
        switch (kind) {
            case 0: return {star({0.5, 0.5}, 0.5)};
            case 1: return {skyline()};
            case 2: return perforated();
            case 3: return {box({line, 0}, {line + thin, 1})};
            // A sliver along the diagonal of the square, with the area thin / 2.
            case 4: return {{{0, 0}, {1, 1}, {1 - thin, 1}}};
            default: return {box({0, 0}, {1, 1}), box({thin, thin}, {1 - thin, 1 - thin})};
        }
    }

    // Must stay ahead of u_ and v_: members are initialised in the order of declaration, and the
    // initialisers of those two draw from it.
    Dice dice_;
    std::vector<double> u_;
    std::vector<double> v_;
};

// Runs 100 seeds of each kind. The areas differ by many orders of magnitude, so the ratio is
// compared and not the difference.
TEST(Cutting, KeepsTheAreaOfRandomAwkwardRegions) {
    for (std::uint32_t seed = 0; seed < 600; ++seed) {
        SCOPED_TRACE(seed);
        const RandomRegion region(seed);
        const double ratio = area_of(cut(region.loops, region.lines)) / enclosed_area(region.loops);
        EXPECT_NEAR(ratio, 1, 0.01);
    }
}

// Reads the results of the last run, so it belongs after zone.prepare.
double area_of_pieces() {
    double area = 0;
    for (const SurfacePiece& piece : pieces()) area += enclosed_area(limits_of(piece));
    return area;
}

/// Each side is a curve of its own, in any order and direction, and misses the next by a little.
std::string shuffled_sides(const Loop& loop, double gap, Dice& dice) {
    std::vector<std::string> sides;
    for (std::size_t i = 1; i < loop.size(); ++i) {
        // Only the end of a side is moved, by up to gap in u and in v, and its start stays exact.
        // A gap of 0 makes the sides meet.
        Loop side{loop[i - 1], loop[i] + Vec2d(dice.between(-gap, gap), dice.between(-gap, gap))};
        if (dice.heads()) std::ranges::reverse(side);
        // At this point i - 1 sides are in the list, and the draw gives 0 to i - 1, so the new one
        // can go before any of them or at the end.
        const auto place =
            static_cast<std::ptrdiff_t>(dice.between(0, static_cast<double>(i) - 0.01));
        sides.insert(sides.begin() + place, uv_polyline_text(side));
    }
    std::string text;
    for (const std::string& side : sides) text += side;
    return text;
}

// On a closed surface, the sides at opposite ends of a range can coincide in space although they
// are a whole range apart in (u, v). Joining them there would lose area. The second region touches
// both ends too, but has notches of 0.15 and 0.2, which leave 0.65.
TEST(Closing, DoesNotJoinAcrossASeamAndBridgesACollapsedEdge) {
    const Loops regions{uv_rectangle({0, 0}, {1, 1}),
                        {{0, 0}, {0.5, 0.3}, {1, 0}, {1, 1}, {0.4, 0.6}, {0, 1}, {0, 0}}};
    std::string part;
    std::vector<double> exact;
    Dice dice(7);
    for (const Nurbs& closed : {nurbs_torus({}, 12, 3), nurbs_sphere({}, 5),
                                nurbs_cylinder({}, 4, 30), nurbs_cone({}, 6, 0, 9)}) {
        // Each gap comes twice because every call of shuffled_sides draws a new order and new
        // directions.
        for (const double gap : {0.0, 0.0, 2e-5, 2e-5, 3e-4, 3e-4}) {
            for (const Loop& loop : regions) {
                part += nurbs_text(closed) + shuffled_sides(loop, gap, dice);
                exact.push_back(kit::area_of({loop}));
            }
        }
    }
    const Zone zone;
    EXPECT_THAT(zone.prepare(part), Not(HasSubstr("whilst closing")));
    std::vector<double> areas(exact.size());
    for (const SurfacePiece& piece : pieces()) {
        // Entities are numbered in the order they were written, which gives the index into exact.
        // A face may come in several pieces, so their areas are added up.
        areas.at(piece.attributes.number - first_entity_record) += enclosed_area(limits_of(piece));
    }
    EXPECT_THAT(areas, testing::Pointwise(testing::DoubleNear(0.002), exact));
}

// The rims at v = 0.2 and 0.8 run in opposite directions, and the two sides along the seam are
// absent. The contour has to be completed along u = 0 and u = 1 to enclose 0.6.
TEST(Closing, JoinsTheRimsOfATubeDrawnWithoutItsSeam) {
    const Zone zone;
    zone.prepare(nurbs_text(nurbs_cylinder({}, 2, 10)) + uv_polyline_text({{0, 0.2}, {1, 0.2}}) +
                 uv_polyline_text({{1, 0.8}, {0, 0.8}}));
    EXPECT_NEAR(area_of_pieces(), 0.6, 0.002);
}

TEST(Cutting, TakesANurbsRangeThatIsGivenBackwards) {
    // A count of four and a clamped knot vector of degree 1, used for both directions. The range
    // "1 0" in the text below is the reversed one. The rectangle is symmetric about u = 0.5, so
    // its area of 0.5 * 0.25 holds whichever way u is read.
    const std::string knots = "4\n0\n0\n1\n1\n";
    const Zone zone;
    zone.prepare("2 2 9 0\n0 0 0 1\n9 0 0 1\n0 9 0 1\n9 9 0 1\n1 1\n0 0\n1 0\n0 1\n" + knots +
                 knots + uv_polyline_text(uv_rectangle({0.25, 0.25}, {0.75, 0.5})));
    EXPECT_NEAR(area_of_pieces(), 0.125, 1e-4);
}

// With sides of 100, a step of 0.01 in u or v is one millimetre.
const std::string plate = nurbs_text(nurbs_plane({}, {100, 0, 0}, {0, 100, 0}));

/// A square of side 50 on the plate, which stops that many millimetres short of its start.
std::string open_square(double gap) {
    Loop corners = uv_rectangle({0.25, 0.25}, {0.75, 0.75});
    // A gap of 2 ends the last side at v = 0.27 where closing would need 0.25.
    corners.back().y += gap / 100;
    return uv_polyline_text(corners);
}

// An area of 1 is the whole plate, which is what remains when the curves give no usable contour.
// The expected code is 1 without a message, 2 with a doubt alone and 4 once there is a failure.
TEST(Closing, BridgesGapsUpToTenAndReportsTheWideOnes) {
    const std::string short_spur = uv_polyline_text({{0.253, 0.253}, {0.25, 0.25}});
    const std::string long_spur = uv_polyline_text({{0.4, 0.4}, {0.25, 0.25}});
    const std::string bypassed_edge = uv_polyline_text({{0.2497, 0.25}, {0.2497, 0.2505}});
    // A triangle of area 0.08 * 0.125 / 2 = 0.005 with one corner on a corner of the square, hence
    // 0.25 - 0.005 = 0.245.
    const std::string touching_hole =
        uv_polyline_text({{0.25, 0.25}, {0.375, 0.3}, {0.375, 0.38}, {0.25, 0.25}});
    // Both halves run from the same corner to the opposite one, so one of them has to be reversed
    // to make a loop. They meet exactly where the hole touches.
    const std::string square_in_halves =
        uv_polyline_text({{0.75, 0.75}, {0.75, 0.25}, {0.25, 0.25}}) +
        uv_polyline_text({{0.75, 0.75}, {0.25, 0.75}, {0.25, 0.25}});
    const std::string doubt = " Problem detected whilst closing contour 1\n";
    const std::string failure = " Software error whilst closing contour 1\n";
    const struct {
        std::string curves;
        double area;
        int code;
        std::string info;
    } cases[] = {
        {open_square(0.0005), 0.25, 1, ""},
        {open_square(0.02), 0.25, 1, ""},
        {open_square(0.5), 0.25, 1, ""},
        {open_square(2), 0.25, 2, doubt},
        {open_square(11), 1, 4, failure},
        {open_square(0) + short_spur, 0.25, 2, doubt},
        {open_square(0.02) + bypassed_edge, 0.25, 2, doubt},
        {touching_hole + square_in_halves, 0.245, 2, doubt},
        {open_square(0) + long_spur, 1, 4, doubt + failure},
        {uv_polyline_text({{0.5, 0.5}, {0.55, 0.5}}), 1, 4, failure},
        {uv_polyline_text({{0.5, 0.5}, {0.505, 0.5}}), 1, 4, failure},
        {uv_polyline_text({{0.5, 0.5}, {0.50005, 0.5}}), 1, 1, ""},
        {uv_polyline_text({{0.5, 0.5}}), 1, 1, ""},
    };
    const Zone zone;
    for (const auto& [curves, area, code, info] : cases) {
        SCOPED_TRACE(curves);
        // The expected text is compared with the whole file, so messages from the case before must
        // be gone.
        kit::remove(zone.zone("info.dat"));
        zone.prepare(plate + curves);
        EXPECT_NEAR(area_of_pieces(), area, 1e-4);
        EXPECT_EQ(registered().at(0).field(4), code);
        EXPECT_EQ(read_file(zone.zone("info.dat")), info);
        EXPECT_EQ(zone.display().size(), 1);
    }
}

TEST(Closing, MovesAnEndOverATinyGapAndAppendsAJoinOverAWiderOne) {
    // A rectangle of 15 by 12 whose last side ends at the height gap and not at the origin.
    const auto face = [](double gap) {
        return header_text(2, 2, 10) + "0 0 1\n" +
               polyline_text({{0, 0, 0}, {15, 0, 0}, {15, 12, 0}, {0, 12, 0}, {0, gap, 0}});
    };
    const Zone zone;
    EXPECT_THAT(zone.prepare(face(0.02) + face(0.5) + face(11) + header_text(2, 2, 10) + "0 0 1\n"),
                HasSubstr(" Closing contour 7 1 0\n"));
    const std::vector<Polyline3> contours = plane_contours();
    ASSERT_EQ(contours.size(), 4);
    // Five points and a separator at each end. The tiny gap is closed by moving the first point,
    // at index 1, onto the last one, so no entry is added.
    EXPECT_EQ(contours[0].size(), 7);
    EXPECT_EQ(contours[0].at(1), Vec3(0, 0.02, 0));
    // The wider gap keeps the seven entries and adds the missing side, from the start to the end
    // of the curve, with its own separator. The face with a gap of 11 gets no such join and stays
    // at seven.
    EXPECT_THAT(Polyline3(contours[1].begin() + 7, contours[1].end()),
                ElementsAre(Vec3(), Vec3(0, 0.5, 0), Vec3(999999, 999999, 999999)));
    EXPECT_EQ(contours[2].size(), 7);
    EXPECT_TRUE(contours[3].empty());

    // A face that does not close keeps its points, however few.
    zone.prepare(header_text(2, 2, 10) + "0 0 1\n" + polyline_text({{1, 0, 0}, {1.5, 0, 0}}));
    EXPECT_EQ(plane_contours().at(0).at(2), Vec3(1.5, 0, 0));
}

TEST(Breakpoints, AreThinnedAndMovedApartByTheirRules) {
    // The number of poles follows from the knots: ten knots of degree 3 make 10 - 3 - 1 = 6 poles.
    const auto knots = [](int degree, std::vector<float> values) {
        const int poles = static_cast<int>(values.size()) - degree - 1;
        return surface::NurbsDirection{poles, degree, 0, {}, std::move(values)};
    };
    EXPECT_THAT(extsim(knots(3, {0, 0, 0, 0, 0.5, 0.5, 1, 1, 1, 1}), 5), ElementsAre(0, 0.5, 1));
    // Simple knots of degree 2 are thinned to every second one, and the last is kept although its
    // span is shorter. Simple knots of degree 1, where the surface may have a crease, all stay.
    EXPECT_THAT(extsim(knots(2, {0, 0, 0, 1, 2, 3, 4, 5, 5, 5}), 1), ElementsAre(0, 2, 4, 5));
    EXPECT_THAT(extsim(knots(1, {0, 0, 1, 2, 3, 3}), 4), ElementsAre(0, 1, 2, 3));

    const std::vector<float> eight{0, 1, 2, 3, 4, 5, 6, 7};
    // Steps of 3 give 0, 3, 6 and then the end. With 6 the result goes straight to the end,
    // without a stop at 6.
    EXPECT_THAT(espbk(eight, 3), ElementsAre(0, 3, 6, 7));
    EXPECT_THAT(espbk(eight, 6), ElementsAre(0, 7));

    // A value too close to its neighbour is moved away by 0.0002: 0.0001 goes up to 0.0003, and
    // 0.9999 goes down to 0.9997. Of two equal values the first goes down at 1 and the second goes
    // up at 0. The crowded list of three at the end stays as it is.
    EXPECT_NEAR(sepbk({0, 0.0001F, 1})[1], 0.0003, 1e-9);
    EXPECT_NEAR(sepbk({0, 0.9999F, 1})[1], 0.9997, 1e-6);
    EXPECT_NEAR(sepbk({1, 1})[0], 0.9998, 1e-6);
    EXPECT_THAT(sepbk({0, 0}), ElementsAre(0, 0.0002F));
    EXPECT_THAT(sepbk({0, 0.0001F, 0.00015F}), ElementsAre(0, 0.0001F, 0.00015F));
}

/// The u at which each piece ends, of a surface that is one row of pieces.
std::vector<float> piece_ends(float scale) {
    // With the number of spans as the scale, the ends become span numbers, and rounding removes
    // the float error that would upset an exact comparison.
    std::vector<float> ends;
    for (const SurfacePiece& piece : pieces()) ends.push_back(std::round(piece.box.u.end * scale));
    return ends;
}

TEST(Breakpoints, MergeSmoothSpansUpToALimitAndStayAtACrease) {
    // A strip of 40 spans that is flat up to the pole number crease and then rises at 45 degrees.
    // A crease of 40 is the last pole, so that strip is flat throughout.
    const auto strip = [](double span, int crease) {
        Nurbs nurbs{41, 2, 1, 1, {}, even_knots(41, 1), even_knots(2, 1)};
        for (const double y : {0, 10}) {
            for (int i = 0; i <= 40; ++i) {
                nurbs.poles.push_back({{i * span, y, std::max(i - crease, 0) * span}});
            }
        }
        return nurbs_text(nurbs);
    };
    const Zone zone;
    EXPECT_THAT(zone.prepare(strip(0.5, 40)), HasSubstr(" extr knots  3 2\n"));
    // Spans of 0.5 merge up to 21 at a time. A crease at 7 is kept and the count starts again
    // there, giving 7 + 21 = 28. Spans of 4 merge only 14 at a time, so the limit depends on their
    // size as well.
    EXPECT_THAT(piece_ends(40), ElementsAre(21, 40));
    zone.prepare(strip(0.5, 7));
    EXPECT_THAT(piece_ends(40), ElementsAre(7, 28, 40));
    zone.prepare(strip(4, 40));
    EXPECT_THAT(piece_ends(40), ElementsAre(14, 28, 40));

    zone.set_option("parnurbs.dat", "   0\n");
    EXPECT_THAT(zone.prepare(strip(0.5, 40)), HasSubstr(" testnparu 0\n"));
    EXPECT_EQ(pieces().size(), 40);
}

TEST(Breakpoints, OfAPatchworkMergeTinyPatchesUpToItsOption) {
    std::vector<double> many;
    // Breakpoints 0 to 30 make 30 patches of width 1. By default they merge eleven at a time,
    // which leaves 3 pieces.
    for (int i = 0; i <= 30; ++i) many.push_back(i);
    const PoleGrid flat{2, 2, {{0, 0, 0}, {9, 0, 0}, {0, 5, 0}, {9, 5, 0}}};
    const std::string patchwork = grid_text(20, 2, flat, many, {0, 0.5});
    const Zone zone;
    EXPECT_THAT(zone.prepare(patchwork), HasSubstr(" extrac 3 1\n"));
    EXPECT_THAT(piece_ends(1), ElementsAre(11, 22, 30));

    // A first line of 0, and none at all, both mean every breakpoint.
    for (const std::string text : {"   0\n", ""}) {
        zone.set_option("parmiss", text);
        zone.prepare(patchwork);
        EXPECT_EQ(pieces().size(), 30);
    }
    // Here the first line exists but is blank, which gives the same 3 pieces as no option at all,
    // unlike the empty file above.
    zone.set_option("parmiss", std::string(11, '\n'));
    zone.prepare(patchwork);
    EXPECT_EQ(pieces().size(), 3);
}

}  // namespace
}  // namespace fravel::surfprep
