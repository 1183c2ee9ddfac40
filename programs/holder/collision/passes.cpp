/*
 * Runs a toolpath through a collision pass and writes the moves to be cut into one or two files.
 * Points go through the skipping judge, which asks for a test only when no coarse-free Point close
 * by answers for them. The flag then goes to each output, which remembers the Point before in case
 * a colliding stretch makes its line necessary. An output must be started with the first location
 * before others follow.
 */
#include "programs/holder/collision/passes.hpp"

#include <optional>
#include <vector>

#include "programs/holder/grids/holder_grids.hpp"

namespace fravel::holder {
namespace {

/// What is left of the coarse margin after rounding to the coarse lattice, in tolerances.
constexpr double skip_radius = coarse_margin - 0.7 * coarse_cell_width;

/// Takes the Points that follow a coarse-free one as free, until one leaves the skip radius.
class SkippingJudge {
public:
    explicit SkippingJudge(const Judge& judge)
        : judge_(judge), radius_(skip_radius * judge.tolerance) {}

    bool collides(Vec3 point) {
        // The distance is taken from the Point that was tested, not from the last one skipped, so
        // skips cannot add up: of Points at 0.6 and 1.2 radii, the first is skipped and the second
        // tested.
        if (coarse_free_ && distance_squared(*coarse_free_, point) <= radius_ * radius_) {
            judge_.skipped(point);
            return false;
        }
        const Verdict verdict = judge_.test(point);
        // A verdict of free or colliding drops the old centre, so the next Point is tested.
        coarse_free_ = verdict == Verdict::coarse_free ? std::optional(point) : std::nullopt;
        return verdict == Verdict::colliding;
    }

private:
    const Judge& judge_;
    double radius_;
    std::optional<Vec3> coarse_free_;
};

/// Which moves a file cuts.
enum class Cuts { safe_moves, colliding_moves };

/// One output file of a pass.
class Output {
public:
    Output(platform::TextWriter& file, Cuts cuts) : file_(file), cuts_(cuts) {}

    void start(const Point& first, bool collides) {
        write_location(file_, first, code_of(first, collides));
        previous_ = {first, collides, /*written=*/true};
    }

    void follow(const Point& point, bool collides) {
        const bool crosses_boundary = collides != previous_.collides;
        // The Point before had no line of its own, but the stretch changes there, so it is written
        // late, ahead of the current one.
        if (crosses_boundary && !previous_.written) {
            write_location(file_, previous_.point, code_of(previous_.point, previous_.collides));
        }

        // The colliding file cuts on through the first colliding Point, which so needs no line.
        const bool needs_line = crosses_boundary && !(collides && cuts_ == Cuts::colliding_moves);
        // A move collides when either end does. From colliding B to free C, the safe file gives C
        // the break code and the colliding file gives C its own.
        const int code = code_of(point, collides || previous_.collides);
        if (needs_line) write_location(file_, point, code);
        // The short circuit keeps write_point from writing a Point twice when it already has its
        // line.
        previous_ = {point, collides, needs_line || write_point(file_, point, code)};
    }

private:
    struct Previous {
        Point point;
        bool collides = false;
        bool written = false;
    };

    [[nodiscard]] int code_of(const Point& point, bool move_collides) const {
        return move_collides == (cuts_ == Cuts::colliding_moves) ? point.code : break_code;
    }

    platform::TextWriter& file_;
    Cuts cuts_;
    Previous previous_;
};

void write_toolpaths(LocationStream& path, const Judge& judge, std::vector<Output> outputs) {
    const std::optional<Point> first = path.first_location();
    if (!first) return;
    const bool first_collides = judge.test(first->position) == Verdict::colliding;
    for (Output& output : outputs) output.start(*first, first_collides);

    SkippingJudge skipping(judge);
    while (const std::optional<Point> point = path.next_point()) {
        const bool collides = skipping.collides(point->position);
        for (Output& output : outputs) output.follow(*point, collides);
    }
}

}  // namespace

void detect_only(LocationStream& path, const Judge& judge) {
    SkippingJudge skipping(judge);
    for (auto point = path.first_location(); point; point = path.next_point()) {
        // The result is dropped: findings reach the caller only through the callbacks of the
        // judge.
        skipping.collides(point->position);
    }
}

void write_safe_toolpath(LocationStream& path, const Judge& judge, platform::TextWriter& safe) {
    write_toolpaths(path, judge, {{safe, Cuts::safe_moves}});
}

void write_colliding_toolpath(LocationStream& path, const Judge& judge,
                              platform::TextWriter& colliding) {
    write_toolpaths(path, judge, {{colliding, Cuts::colliding_moves}});
}

void write_both_toolpaths(LocationStream& path, const Judge& judge, platform::TextWriter& safe,
                          platform::TextWriter& colliding) {
    write_toolpaths(path, judge, {{safe, Cuts::safe_moves}, {colliding, Cuts::colliding_moves}});
}

}  // namespace fravel::holder
