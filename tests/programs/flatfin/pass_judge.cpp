/*
 * Checks the machining of one island group by measuring and sampling it. Each pass is tested on
 * its own against the boundary, by crossing counts and distances between segments. The cover is
 * then tested on grids that hold, for the same sample points, the winding number of the region,
 * that of the rest material and the distance from the passes. Both steps write to one shared
 * stream of faults, which becomes part of the verdict after the last step. Loops have to repeat
 * their first point at the end, because no closing side is added.
 */
#include "tests/programs/flatfin/pass_judge.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <span>
#include <sstream>

#include "foundation/space/box.hpp"
#include "foundation/space/segment.hpp"
#include "tests/programs/flatfin/contours.hpp"

namespace fravel::flatfin {
namespace {

// Visits the sides between neighbouring points, loop after loop. A loop of fewer than two points
// has no sides and is passed over.
template <class Visit>
void for_each_segment(std::span<const Polyline> loops, const Visit& visit) {
    for (const Polyline& loop : loops) {
        for (std::size_t i = 1; i < loop.size(); ++i) visit(Segment2{loop[i - 1], loop[i]});
    }
}

// Counts the sides crossed by a ray from the point towards greater x; an odd count means inside.
// All loops share one count, so a point in a hole crosses both the hole and the outline and comes
// out as outside, whichever way the loops run.
bool inside(std::span<const Polyline> loops, Vec2d point) {
    bool odd = false;
    for_each_segment(loops, [&](Segment2 side) {
        // The strict comparison at both ends gives a vertex at the height of the point to just one
        // of two sides that pass through it, and leaves out horizontal sides. The cross product
        // tells whether the crossing lies to the right. For (5, 5) in a square from 0 to 10, the
        // right side going up gives 50 and counts; the left side going down also gives 50 and does
        // not.
        odd ^= (side.from.y > point.y) != (side.to.y > point.y) &&
               (cross(side.direction(), point - side.from) > 0) == (side.to.y > side.from.y);
    });
    return odd;
}

/// Values on a square grid over a box.
class Raster {
public:
    // The uneven shifts keep sample points off sides that lie at round coordinates, where inside
    // and outside would hang on rounding. A box 30 wide gets 42 + 1 = 43 columns.
    Raster(const Box2& box, double value)
        : origin_(box.x.min + 0.123, box.y.min + 0.171),
          columns_(static_cast<int>(box.x.size() / pitch) + 1),
          rows_(static_cast<int>(box.y.size() / pitch) + 1),
          values_(static_cast<std::size_t>(columns_ * rows_), value) {}

    /// The distance from the loops, exact only where it lies between `near` and `far`.
    static Raster distances(const Box2& box, std::span<const Polyline> loops, double near,
                            double far) {
        // Each point starts at `far`, and each side then lowers only the points that its box,
        // widened by `far`, takes in. A value still equal to `far` means that distance or more.
        Raster raster(box, far);
        double* const values = raster.values_.data();
        for_each_segment(loops, [&](Segment2 side) {
            const Box2 around = box_of(std::array{side.from, side.to});
            const auto [left, right] = raster.span(around.x, 0, far);
            const auto [low, high] = raster.span(around.y, 1, far);
            for (int row = low; row < high; ++row) {
                for (int i = row * raster.columns_ + left; i < row * raster.columns_ + right; ++i) {
                    // Once a value is below `near`, its exact size no longer matters to the
                    // caller, so further sides are not measured.
                    if (values[i] < near) continue;
                    values[i] = std::min(values[i], side.distance_to(raster.point(i)));
                }
            }
        });
        return raster;
    }

    /// How often the loops wind round each point.
    static Raster windings(const Box2& box, std::span<const Polyline> loops) {
        // Works with differences along each row. A side going up adds 1 from the start of the row
        // and takes it off again from the first column at or beyond the crossing; a side going
        // down does the reverse. The running sum at the end turns these steps into winding
        // numbers, 1 inside a counter-clockwise loop and -1 inside a clockwise one.
        Raster raster(box, 0);
        for_each_segment(loops, [&](Segment2 side) {
            // The range of rows is half open, so a vertex shared by two rising sides counts once.
            // A horizontal side gets no rows at all, which keeps the division by its height below
            // from dividing by zero.
            const auto [low, high] = raster.span(box_of(std::array{side.from, side.to}).y, 1, 0);
            for (int row = low; row < high; ++row) {
                const int first = row * raster.columns_;
                const float x =
                    side.at((raster.point(first).y - side.from.y) / side.direction().y).x;
                const int column = raster.span({x, x}, 0, 0).first;
                const int change = side.to.y > side.from.y ? 1 : -1;
                raster.values_[first] += change;
                // A crossing beyond the last column puts the change on the first cell of the next
                // row, where the sum is back in balance. After the last row there is no such cell,
                // hence the test.
                if (first + column < raster.size()) raster.values_[first + column] -= change;
            }
        });
        // The sum runs on from row to row without a reset. This works because the changes of
        // closed loops cancel out within each row.
        std::partial_sum(raster.values_.begin(), raster.values_.end(), raster.values_.begin());
        return raster;
    }

    [[nodiscard]] int size() const { return columns_ * rows_; }
    [[nodiscard]] double operator[](int i) const { return values_[i]; }
    [[nodiscard]] Vec2d point(int i) const {
        const int row = i / columns_;
        return origin_ + pitch * Vec2d(i % columns_, row);
    }

private:
    static constexpr double pitch = 0.7;

    // Turns a range of coordinates into a half-open range of columns (axis 0) or rows (axis 1),
    // widened by `margin` and cut to the grid. With the origin at 0.123, the range 2 to 5 gives
    // ceil(2.68) = 3 and ceil(6.97) = 7, so columns 3 to 6, at 2.223 to 4.323.
    [[nodiscard]] std::pair<int, int> span(Interval range, std::size_t axis, double margin) const {
        const auto line = [&](double value) {
            return std::clamp(static_cast<int>(std::ceil((value - origin_[axis]) / pitch)), 0,
                              axis == 0 ? columns_ : rows_);
        };
        return {line(range.min - margin), line(range.max + margin)};
    }

    Vec2d origin_;
    int columns_;
    int rows_;
    // Stored row by row. Declared after the two counts because the constructor sizes it from them,
    // and members are initialised in order of declaration.
    std::vector<double> values_;
};

bool is_near(std::span<const Polyline> loops, Vec2d point, double reach) {
    return std::ranges::any_of(
        loops, [&](const Polyline& loop) { return distance_to_polyline(loop, point) < reach; });
}

/// The least distance between a loop and some others, up to `reach`; 0 where they cross.
double gap_between(const Polyline& loop, std::span<const Polyline> others, double reach) {
    // The loop is taken in stretches of 16 sides, so that one box test can dismiss a distant side
    // for the whole stretch.
    constexpr std::size_t batch = 16;
    // Tells whether the ends of one segment lie on different sides of the line through the other.
    // Two segments cross when this holds both ways round.
    const auto parts = [](Segment2 line, Segment2 ends) {
        return (cross(line.direction(), ends.from - line.from) > 0) !=
               (cross(line.direction(), ends.to - line.from) > 0);
    };
    for (std::size_t first = 0; first + 1 < loop.size(); first += batch) {
        // Takes one point more than the batch, so neighbouring stretches share a point and no side
        // is lost between them. A loop of 40 points splits into points 0 to 16, 16 to 32 and 32 to
        // 39.
        const auto stretch =
            std::span(loop).subspan(first, std::min(batch + 1, loop.size() - first));
        const Box2 box = box_of(stretch);
        for_each_segment(others, [&](Segment2 other) {
            // `reach` shrinks with every nearer find, so this test dismisses more and more sides
            // as the search goes on.
            if (!box.overlaps(box_of(std::array{other.from, other.to}), reach)) return;
            for (std::size_t i = 1; i < stretch.size(); ++i) {
                const Segment2 one{stretch[i - 1], stretch[i]};
                if (parts(one, other) && parts(other, one)) reach = 0;
                // Segments that do not cross are nearest at an end of one of them. Measuring from
                // the starts is enough, since each end is the start of the next side in a closed
                // loop.
                reach = std::min({reach, one.distance_to(other.from), other.distance_to(one.from)});
            }
        });
    }
    return reach;
}

// Made for a single call of verdict(), as the faults pile up in the stream. It holds references,
// so the group and the settings must outlive it.
class Judge {
public:
    Judge(const MachinedGroup& group, const Machining& machining)
        : group_(group), machining_(machining) {}

    Verdict verdict() {
        for (std::size_t i = 0; i < group_.passes.size(); ++i) judge_pass(i);
        judge_cover();
        verdict_.faults = faults_.str();
        return verdict_;
    }

private:
    /// The files do not number the passes, but each lies within one loop of every earlier pass.
    [[nodiscard]] int passes_before(std::size_t loop) const {
        const Polyline& points = group_.passes[loop];
        // Either of two points of the loop is enough to count the other one as lying round it. In
        // a square with passes at 1, 5 and 9, the innermost lies within two earlier ones and is
        // measured as the third pass.
        const auto surrounds = [&](const Polyline& other) {
            return inside({&other, 1}, points.front()) ||
                   inside({&other, 1}, points[points.size() / 2]);
        };
        return static_cast<int>(
            std::ranges::count_if(std::span(group_.passes).first(loop), surrounds));
    }

    void judge_pass(std::size_t index) {
        const Polyline& loop = group_.passes[index];
        const int earlier = passes_before(index);
        // The allowance grows with each pass before it. With a first distance of 1 and a step of
        // 3, the third pass must keep 1 + 6 - 0.1 - 0.06 = 6.84.
        const double least =
            machining_.first_distance + earlier * machining_.step - 0.1 - 0.03 * earlier;
        // The result is capped at `least`, so a pass that lies too far in is not noticed here; the
        // material it leaves is for judge_cover() to find.
        const double gap = gap_between(loop, group_.boundary, least);
        // A gap of 0 means that the pass crosses or touches the boundary. A pass wholly outside
        // crosses nothing, so one of its points is tested as well.
        if (gap == 0 || !inside(group_.boundary, loop.front())) {
            verdict_.leaves_region = true;
            note("a pass leaves the region", loop.front());
        } else if (gap < least) {
            note("pass " + std::to_string(earlier + 1) + " is too near by " +
                     std::to_string(least - gap),
                 loop.front());
        }
        if (distance(loop.front(), loop.back()) > 0.002) note("a pass is open", loop.front());
        if (signed_area(loop) > 0) note("a pass runs counter-clockwise", loop.front());
    }

    void judge_cover() {
        // Slivers are dropped, and a rounded corner falls short of the sharp one.
        constexpr double tolerance = 0.25;
        const double radius = machining_.tool_radius;
        const double rim = machining_.first_distance + radius;
        // The grid covers the first boundary loop alone, which therefore has to be the outline
        // that holds the others.
        const Box2 box = box_of(group_.boundary.front());
        const Raster in_region = Raster::windings(box, group_.boundary);
        // The checks below only ask whether a point is nearer than radius - tolerance or at least
        // radius + tolerance away, so distances need to be exact only in between.
        const Raster from_tool =
            Raster::distances(box, group_.passes, radius - tolerance, radius + tolerance);
        const Raster in_rest = Raster::windings(box, group_.rest);
        bool uncut = false;
        bool needless = false;
        for (int i = 0; i < in_region.size(); ++i) {
            // The cheap lookups come first, and the exact distances are measured only for points
            // that pass them. Points within `rim` of the boundary are left out, being the strip
            // that the first pass is to cut. The flag ends the search after the first find, so one
            // flaw does not fill the report.
            if (!uncut && in_region[i] != 0 && in_rest[i] == 0 &&
                from_tool[i] >= radius + tolerance &&
                !is_near(group_.boundary, in_region.point(i), rim) &&
                !is_near(group_.rest, in_region.point(i), tolerance)) {
                uncut = true;
                note("material is neither cut nor reported", in_region.point(i));
            }
            // Rest material is needless outside the region, and also where a pass comes clearly
            // within the tool's radius.
            if (!needless && in_rest[i] != 0 &&
                (in_region[i] == 0 || from_tool[i] < radius - tolerance)) {
                needless = true;
                note("rest material is reported where there is none", in_region.point(i));
            }
        }
    }

    void note(const std::string& fault, Vec2d place) {
        faults_ << fault << " at " << place.x << ' ' << place.y << '\n';
    }

    const MachinedGroup& group_;
    const Machining& machining_;
    Verdict verdict_;
    std::ostringstream faults_;
};

}  // namespace

Verdict judge(const MachinedGroup& group, const Machining& machining) {
    return Judge(group, machining).verdict();
}

}  // namespace fravel::flatfin
