/*
 * Chooses the breakpoints at which a surface is cut, by walking a list in one direction and
 * dropping those that need no cut. For patchworks and NURBS surfaces `reduced` does the walk,
 * while a run object keeps the size and the number of breakpoints passed since the last cut and
 * tests the surface along the lines of the other direction. `extsim` goes by the spacing of the
 * knots alone, and `espbk` and `sepbk` need no surface at all. The lists must not be empty, and
 * each reduction keeps both ends.
 */
#include "programs/surfprep/trimming/breakpoints.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <variant>

#include "platform/io/list_directed.hpp"
#include "programs/surfprep/trimming/smoothness.hpp"

namespace fravel::surfprep {
namespace {

using surface::CurrentSurface;
using surface::NurbsDescription;
using surface::NurbsDirection;

/// Breakpoints closer than this bound no span.
constexpr double least_span = 0.0002;

/// The size in space beyond which a piece takes no further span.
constexpr double largest_piece = 50;

bool are_apart(double a, double b) {
    return std::abs(b - a) >= least_span;
}

/// What decides whether a patchwork is cut at a breakpoint, since the last cut.
class PatchRun {
public:
    static constexpr int steps_per_span = 100;

    bool ends_at(Crossing crossing, std::span<const float> others, int limit) {
        constexpr double least_piece = 2;
        // The span left by the tests at the previous breakpoint joins the size only now, so the
        // comparison further down can add the current span without counting it twice.
        size_ += std::exchange(tangents_.span, 0);
        // With a limit of 3, three breakpoints in a row are dropped and the fourth is kept,
        // whatever the surface does there.
        if (size_ > largest_piece || ++skipped_ > limit) return true;

        for (std::size_t k = 0; k < others.size(); ++k) {
            // Between two lines the surface is also tested at 0.4, 0.6 and 0.8 of the way; the
            // last line has no successor and is tested only on itself.
            for (int fifth = 2; fifth <= 4 && k + 1 < others.size(); ++fifth) {
                crossing.other = surface::Range{others[k], others[k + 1]}.at(fifth / 5.0);
                if (tstreg(crossing)) return true;
            }
            crossing.other = others[k];
            // Unlike `tstreg`, a positive `tstcon` cuts only when the piece, with the span at
            // hand, is larger than 2.
            if (tangents_.tstcon(crossing) && size_ + tangents_.span > least_piece) return true;
        }
        return false;
    }

private:
    int skipped_ = 0;
    double size_ = 0;
    TangentTest tangents_;
};

/// The same for a NURBS surface at a knot.
class KnotRun {
public:
    static constexpr int steps_per_span = 10;

    bool ends_at(Crossing crossing, std::span<const float> others, int limit) {
        constexpr double least_piece = 3;
        constexpr double least_uneven_piece = 5;
        size_ += std::exchange(knots_.span_before, 0);
        knots_.span_after = 0;
        // Here the limit alone does not cut: a piece of size 3 or less goes on past it.
        if (size_ > largest_piece || (++skipped_ > limit && size_ > least_piece)) return true;

        const bool unevenly_spaced = knots_.tstrap(crossing);
        for (const float other : others) {
            crossing.other = other;
            const Continuity continuity = knots_.tstnur(crossing);
            if (continuity == Continuity::broken) return true;
            // A broken crossing cuts at once, but unevenness only when the piece with the spans on
            // both sides exceeds 5, which spares small pieces.
            if ((continuity == Continuity::uneven || unevenly_spaced) &&
                size_ + knots_.span_before + knots_.span_after > least_uneven_piece) {
                return true;
            }
        }
        return false;
    }

private:
    int skipped_ = 0;
    double size_ = 0;
    KnotTest knots_;
};

/// The step towards the next breakpoint that is far enough for one.
std::optional<double> step_ahead(std::span<const float> from_here, int steps_per_span) {
    const auto step_to = [&](double next) { return (next - from_here.front()) / steps_per_span; };
    // The step, not the distance, must exceed 0.0002: at 100 steps per span the next breakpoint
    // has to be more than 0.02 away, at 10 steps more than 0.002. The search relies on ascending
    // values, and passes over repeats of the current one.
    const auto next = std::ranges::upper_bound(from_here, least_span, {}, step_to);
    if (next == from_here.end()) return std::nullopt;
    return step_to(*next);
}

/// Keeps the ends of a list, and each breakpoint at which a `Run` of spans ends. The surface is
/// tested where the breakpoint's line meets the `others`.
template <class Run>
std::vector<float> reduced(std::span<const float> list, Direction direction,
                           std::span<const float> others, CurrentSurface& surface, int limit) {
    std::vector<float> kept{list.front()};
    Run run;
    for (std::size_t i = 1; i < list.size(); ++i) {
        // Compared with its direct predecessor, not with the last one kept, so of a repeated knot
        // only the first copy is tested and `before` is never zero.
        if (!are_apart(list[i - 1], list[i])) continue;
        const double before = (double{list[i]} - list[i - 1]) / Run::steps_per_span;
        const std::optional<double> after = step_ahead(list.subspan(i), Run::steps_per_span);
        // Without a breakpoint far enough ahead there is no step to test with, so this one is kept
        // untested; that is how the last one normally gets in.
        if (!after || run.ends_at({surface, direction, list[i], before, *after}, others, limit)) {
            kept.push_back(list[i]);
            run = {};
        }
    }
    // Needed when the last breakpoint was passed over as too close to its predecessor; an exact
    // repeat is not added twice.
    if (kept.back() != list.back()) kept.push_back(list.back());
    return kept;
}

const BreakpointLists& breakpoints_of(const CurrentSurface& surface) {
    return std::get<surface::Patchwork>(surface.shape()).breakpoints;
}

/// The knots over which the surface is defined.
std::span<const float> inner_knots(const NurbsDirection& direction) {
    // These are the knots from index `degree` to index `pole_count`, both included: for degree 3
    // and 6 poles, the four at 3 to 6.
    return std::span(direction.knots)
        .subspan(direction.degree, direction.pole_count - direction.degree + 1);
}

std::vector<float> distinct_inner_knots(const NurbsDirection& direction) {
    std::vector<float> distinct;
    std::ranges::unique_copy(inner_knots(direction), std::back_inserter(distinct));
    return distinct;
}

}  // namespace

BreakpointLists extreg(std::vector<float> along, surface::Range across) {
    return {std::move(along), {across.start, across.end}};
}

BreakpointLists extmis(CurrentSurface& surface, int parmiss) {
    BreakpointLists lists = breakpoints_of(surface);
    // Each direction is tested against the surface's own full list of the other, not against the
    // reduced one, so the order of the two calls does not affect which lines are tested.
    if (parmiss > 1) lists = {redbku(surface, parmiss), redbkv(surface, parmiss)};
    platform::console_list("extrac", lists.u.size() - 1, lists.v.size() - 1);
    return lists;
}

BreakpointLists extnoe(CurrentSurface& surface, int parnurbs) {
    const auto& nurbs = std::get<NurbsDescription>(surface.shape());
    // A value below 1 gives the number of single knots to skip: -2 keeps every third, 0 skips
    // none. From 1 up it is the limit for the tests on the surface.
    BreakpointLists lists =
        parnurbs < 1 ? BreakpointLists{extsim(nurbs.u, -parnurbs), extsim(nurbs.v, -parnurbs)}
                     : BreakpointLists{rednu(surface, parnurbs), rednv(surface, parnurbs)};
    platform::console_list("extr knots ", lists.u.size(), lists.v.size());
    return lists;
}

std::vector<float> redbku(CurrentSurface& surface, int limit) {
    const auto& [u, v] = breakpoints_of(surface);
    return reduced<PatchRun>(u, Direction::u, v, surface, limit);
}

std::vector<float> redbkv(CurrentSurface& surface, int limit) {
    const auto& [u, v] = breakpoints_of(surface);
    return reduced<PatchRun>(v, Direction::v, u, surface, limit);
}

std::vector<float> rednu(CurrentSurface& surface, int limit) {
    const auto& nurbs = std::get<NurbsDescription>(surface.shape());
    // The list may hold repeats, which `reduced` passes over, but the crossing lines are made
    // distinct so that none is tested twice.
    return reduced<KnotRun>(inner_knots(nurbs.u), Direction::u, distinct_inner_knots(nurbs.v),
                            surface, limit);
}

std::vector<float> rednv(CurrentSurface& surface, int limit) {
    const auto& nurbs = std::get<NurbsDescription>(surface.shape());
    return reduced<KnotRun>(inner_knots(nurbs.v), Direction::v, distinct_inner_knots(nurbs.u),
                            surface, limit);
}

std::vector<float> extsim(const NurbsDirection& direction, int skipped) {
    const std::span<const float> knots = inner_knots(direction);
    // A surface of degree 1 can have a crease at any knot, so no single knot is skipped.
    if (direction.degree == 1) skipped = 0;

    std::vector<float> kept{knots.front()};
    int passed = 0;
    for (std::size_t i = 1; i + 1 < knots.size(); ++i) {
        const bool is_repeated = !are_apart(knots[i], knots[i + 1]);
        const bool is_amid_repeats = is_repeated && !are_apart(knots[i - 1], knots[i]);
        // Of 0, 0.3, 0.5, 0.5, 0.5, 1 with two skipped, 0.3 is passed, the first 0.5 is kept as
        // repeated, the second is amid repeats and the third too close to the one kept: 0, 0.5, 1
        // remain.
        if (is_amid_repeats || !are_apart(kept.back(), knots[i])) continue;
        if (is_repeated || passed++ >= skipped) {
            kept.push_back(knots[i]);
            passed = 0;
        }
    }
    if (kept.back() != knots.back()) kept.push_back(knots.back());
    return kept;
}

std::vector<float> espbk(std::span<const float> breakpoints, std::size_t step) {
    // A step of 3 reduces five breakpoints to their ends, but of six it keeps those at 0, 3 and 5.
    // The step must be at least 1, or the loop below would not advance.
    if (step + 2 >= breakpoints.size()) return {breakpoints.front(), breakpoints.back()};
    std::vector<float> kept;
    for (std::size_t i = 0; i + 1 < breakpoints.size(); i += step) kept.push_back(breakpoints[i]);
    kept.push_back(breakpoints.back());
    return kept;
}

std::vector<float> sepbk(std::vector<float> breakpoints) {
    constexpr auto shift = static_cast<float>(least_span);
    if (breakpoints.size() == 2 && !are_apart(breakpoints[0], breakpoints[1])) {
        // The lower end moves down only if it stays at or above zero; otherwise the upper one
        // moves up, so 0 and 0.0001 become 0 and 0.0003.
        if (breakpoints[0] >= shift) {
            breakpoints[0] -= shift;
        } else {
            breakpoints[1] += shift;
        }
    }
    for (std::size_t i = 1; i + 1 < breakpoints.size(); ++i) {
        const float before = std::abs(breakpoints[i] - breakpoints[i - 1]);
        const float after = std::abs(breakpoints[i + 1] - breakpoints[i]);
        if (std::min(before, after) >= shift) continue;
        // The wider gap must exceed two shifts so that more than one is left after the move: 0,
        // 0.0001, 0.001 becomes 0, 0.0003, 0.001. Moves are made in place, so the next breakpoint
        // is measured from the moved one.
        if (std::max(before, after) > 2 * shift) {
            breakpoints[i] += before < after ? shift : -shift;
        } else {
            platform::console_list(" no solutions");
        }
    }
    return breakpoints;
}

}  // namespace fravel::surfprep
