/*
 * Chooses the parameters at which a ruled surface is cut. `brkgen` walks along one generatrix
 * while a `Stretch` gathers length and points, and sets a breakpoint and starts a new stretch
 * where that one ends. `fusbk` merges two lists of breakpoints into one. Neither accepts empty
 * input, since both read the first element at once.
 */
#include "programs/surfprep/converters/generatrices.hpp"

#include <algorithm>
#include <cstddef>

#include "programs/surfprep/trimming/smoothness.hpp"

namespace fravel::surfprep {
namespace {

using surface::GeneratrixPoint;

constexpr double shortest_chord = 0.001;

/// What a generatrix has run through since its last breakpoint.
class Stretch {
public:
    /// Takes one more point, given the chords that reach and leave it.
    bool ends_between(Vec3d before, Vec3d after) {
        constexpr double least_compared = 2;
        constexpr double change_of_pace = 2.5;
        constexpr double longest = 50;
        constexpr int most_points = 20;
        constexpr double shortest = 5;
        constexpr double corner = 0.2;

        // The braces matter: `minmax` of a list returns copies, while `minmax` of two temporaries
        // would return dangling references.
        const auto [shorter, longer] = std::minmax({length(before), length(after)});
        length_ += length(before);
        ++points_;
        // Chords of 1 and 3 end the stretch, as 3 is over 2.5 times 1; chords of 0.5 and 1.5 do
        // not, as the longer is under 2.
        return (longer >= least_compared && longer > change_of_pace * shorter) ||
               length_ > longest || (points_ > most_points && length_ > shortest) ||
               deviation(before, after) >= corner;
    }

private:
    double length_ = 0;
    int points_ = 0;
};

}  // namespace

std::vector<float> brkgen(std::span<const GeneratrixPoint> points) {
    std::vector<float> breakpoints{points.front().t};
    Stretch stretch;
    for (auto here = points.begin() + 1; here < points.end() - 1; ++here) {
        if (distance(here[-1].point, here->point) < shortest_chord) continue;

        const auto is_elsewhere = [here](const GeneratrixPoint& other) {
            return other.t != here->t && distance(other.point, here->point) >= shortest_chord;
        };
        // The reverse iterator starts at the point before `here`. Both searches pass over repeated
        // points, which would give a chord without a direction.
        const auto before = std::find_if(std::reverse_iterator(here), points.rend(), is_elsewhere);
        const auto after = std::find_if(here + 1, points.end(), is_elsewhere);
        if (before == points.rend() || after == points.end() ||
            stretch.ends_between(here->point - before->point, after->point - here->point)) {
            breakpoints.push_back(here->t);
            stretch = {};
        }
    }
    breakpoints.push_back(points.back().t);
    return breakpoints;
}

std::vector<float> fusbk(std::span<const float> first, std::span<const float> second) {
    std::vector<float> merged{first.front()};
    std::size_t next = 1;
    for (const float breakpoint : first.subspan(1)) {
        // The ends of the second list stay out. With {0, 10, 20} and {0, 4, 10, 15, 20}, 4 enters
        // before 10, the second 10 is dropped as a duplicate, and 15 enters before 20.
        for (; next + 1 < second.size() && second[next] < breakpoint; ++next) {
            if (second[next] > merged.back()) merged.push_back(second[next]);
        }
        merged.push_back(breakpoint);
    }
    return merged;
}

}  // namespace fravel::surfprep
