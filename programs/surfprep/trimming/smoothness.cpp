/*
 * Judges how a surface runs across a breakpoint by comparing chords to points one and ten steps
 * away. tstreg looks at one side and keeps nothing, whereas TangentTest and KnotTest gather maxima
 * in their fields, so their answers also depend on the crossings they were given before.
 */
#include "programs/surfprep/trimming/smoothness.hpp"

#include <algorithm>
#include <cmath>

namespace fravel::surfprep {
namespace {

/// Shorter chords have no direction: of one step, and of ten.
constexpr double shortest_step = 0.001;
constexpr double shortest_stride = 0.01;

// For small angles this is a turn of about 3.3 to 5.7 degrees, depending on how it lies to the
// axes.
constexpr double sharp_turn = 0.1;

// True for 0.3 and 1, false for 0.5 and 1, and false when both are zero.
bool differ_much(double a, double b) {
    constexpr double least_ratio = 0.4;
    return std::min(a, b) < least_ratio * std::max(a, b);
}

/// The chords of one step and of ten, from a breakpoint to one side.
struct Chords {
    Vec3d step;
    double stride;

    Chords(const Crossing& crossing, Vec3d origin, int side)
        : step(crossing.point(side) - origin),
          stride(distance(origin, crossing.point(10 * side))) {}

    [[nodiscard]] bool have_direction() const {
        return stride >= shortest_stride && length(step) >= shortest_step;
    }

    // At even speed the stride is about ten steps long; beyond twenty, the point hardly moves next
    // to the breakpoint.
    [[nodiscard]] bool stall() const { return stride > 20 * length(step); }
};

/// A chord from a knot to one side: of one step, or of the whole span when that is too short.
struct KnotChord {
    Vec3d chord;
    double step_length;

    KnotChord(const Crossing& crossing, Vec3d origin, int side)
        : chord(crossing.point(side) - origin), step_length(length(chord)) {
        constexpr double long_enough = 0.1;
        // Only the chord is replaced; step_length stays that of one step, so that speeds remain
        // comparable.
        if (step_length < long_enough) chord = crossing.point(10 * side) - origin;
    }

    [[nodiscard]] double span() const { return std::max(10 * step_length, length(chord)); }
    [[nodiscard]] bool has_direction() const { return length(chord) >= shortest_stride; }
};

}  // namespace

// Neither chord may have length zero, as both are divided by their lengths; the callers here check
// that first. Equal directions give 0, opposite ones along an axis give 2.
double deviation(Vec3d first, Vec3d second) {
    const Vec3d difference = first / length(first) - second / length(second);
    return std::abs(difference.x) + std::abs(difference.y) + std::abs(difference.z);
}

bool tstreg(const Crossing& crossing) {
    constexpr double least_compared = 0.05;
    const Vec3d origin = crossing.point(0);
    const Vec3d step = crossing.point(-1) - origin;
    const Vec3d stride = crossing.point(-10) - origin;
    const auto [shorter, longer] = std::minmax({length(step), length(stride)});
    if (shorter < shortest_step) return false;
    return (longer >= least_compared && differ_much(shorter, longer)) ||
           deviation(step, stride) >= sharp_turn;
}

bool TangentTest::tstcon(const Crossing& crossing) {
    constexpr double turn_of_a_stall = 10;
    const Vec3d origin = crossing.point(0);
    const Chords before(crossing, origin, -1);
    span = std::max(span, 10 * before.stride);
    if (!before.have_direction()) return false;

    const Chords after(crossing, origin, 1);
    // A stall before the breakpoint settles the matter alone. Otherwise the chords after it need a
    // direction, since deviation may divide by their length.
    if (!before.stall() && !after.have_direction()) return false;
    const bool stalls = before.stall() || after.stall();
    // The step before points backwards and is negated, so that a straight passage gives 0. The
    // value for a stall lies above anything deviation can return.
    turn = std::max(turn, stalls ? turn_of_a_stall : deviation(-before.step, after.step));
    return turn >= sharp_turn;
}

bool KnotTest::tstrap(const Crossing& crossing) {
    longest_step = std::max({longest_step, crossing.step_before, crossing.step_after});
    // The current steps already count towards the longest: 0.1 and 0.3 give true at once, as 0.1
    // is below 0.12.
    return differ_much(std::min(crossing.step_before, crossing.step_after), longest_step);
}

Continuity KnotTest::tstnur(const Crossing& crossing) {
    constexpr double standstill = 0.0001;
    constexpr double slight_turn = 0.05;
    constexpr double crease = 0.4;
    const Vec3d origin = crossing.point(0);
    const KnotChord before(crossing, origin, -1);
    span_before = std::max(span_before, before.span());
    if (!before.has_direction()) return last_finding;

    const KnotChord after(crossing, origin, 1);
    span_after = std::max(span_after, after.span());
    const bool changes_speed = std::min(before.step_length, after.step_length) <= standstill ||
                               differ_much(before.step_length, after.step_length);
    if (after.has_direction()) turn = std::max(turn, deviation(-before.chord, after.chord));
    const bool turns = after.has_direction() && turn >= slight_turn;

    // A turn of 0.2 is uneven at steady speed but broken with a change of speed; 0.5 is broken by
    // itself. With neither turn nor change, the earlier finding stands.
    if (turns && (changes_speed || turn > crease)) {
        last_finding = Continuity::broken;
    } else if (turns || changes_speed) {
        last_finding = Continuity::uneven;
    }
    return last_finding;
}

}  // namespace fravel::surfprep
