#include "programs/surfprep/trimming/closing.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <optional>
#include <queue>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "foundation/space/box.hpp"

namespace fravel::surfprep {
namespace {

using surface::ContourPoints;
using surface::CurrentSurface;

constexpr Vec3 erased{separator, separator, separator};
constexpr Vec3 end_of_join{contour_separator, contour_separator, contour_separator};

/// A polyline shorter than this may be given up when it stands in the way of the closing.
constexpr double longest_stray = 1;

constexpr std::string_view doubt_text = "Problem detected whilst closing contour";

Vec3d in_space(Vec3 entry, CurrentSurface* carrier) {
    return carrier != nullptr ? carrier->calpo(entry.x, entry.y) : entry;
}

double city_length(Vec3d gap) {
    return std::abs(gap.x) + std::abs(gap.y) + std::abs(gap.z);
}

bool parts_polylines(Vec3 entry) {
    return is_separator(entry);
}

std::vector<std::span<Vec3>> polylines_of(ContourPoints& contour) {
    std::vector<std::span<Vec3>> polylines;
    auto start = std::ranges::find_if_not(contour, parts_polylines);
    while (start != contour.end()) {
        const auto stop = std::find_if(start, contour.end(), parts_polylines);
        polylines.emplace_back(start, stop);
        start = std::find_if_not(stop, contour.end(), parts_polylines);
    }
    return polylines;
}

/// The length in space, measured no further than it takes to exceed `enough`.
double length_up_to(std::span<const Vec3> polyline, CurrentSurface* carrier, double enough) {
    double sum = 0;
    Vec3d before = in_space(polyline.front(), carrier);
    for (std::size_t i = 1; i < polyline.size() && sum <= enough; ++i) {
        const Vec3d point = in_space(polyline[i], carrier);
        sum += distance(std::exchange(before, point), point);
    }
    return sum;
}

/// False when even the shortest polyline is too long to be taken for a stray one.
bool erase_shortest(ContourPoints& contour, CurrentSurface* carrier) {
    double least = longest_stray;
    std::span<Vec3> shortest;
    for (const std::span<Vec3> polyline : polylines_of(contour)) {
        if (const double measured = length_up_to(polyline, carrier, least); measured < least) {
            least = measured;
            shortest = polyline;
        }
    }
    std::ranges::fill(shortest, erased);
    return !shortest.empty();
}

struct End {
    std::size_t entry = 0;
    Vec3d point;
    bool is_free = true;
};

/// Whether two ends, in the list's order, are a whole polyline: a join would only double it.
bool bound_one_segment(const End& first, const End& second) {
    return second.entry == first.entry + 1;
}

std::vector<End> ends_of(ContourPoints& contour, CurrentSurface* carrier) {
    std::vector<End> ends;
    for (const std::span<Vec3> polyline : polylines_of(contour)) {
        for (const Vec3* entry : {&polyline.front(), &polyline.back()}) {
            ends.push_back(
                {static_cast<std::size_t>(entry - contour.data()), in_space(*entry, carrier)});
        }
    }
    return ends;
}

/// Finds the ends near a point among those that lie near it along one direction.
class EndIndex {
public:
    explicit EndIndex(std::span<const End> ends) {
        for (const End& end : ends) places_.push_back({along(end.point), places_.size()});
        std::ranges::sort(places_, {}, &Place::along);
    }

    /// Calls `visit` with the index of every end within reach, and of some others. It returns the
    /// reach that holds from then on.
    template <class Visit>
    void search(Vec3d point, double reach, Visit visit) const {
        const double middle = along(point);
        auto above = std::ranges::lower_bound(places_, middle, {}, &Place::along);
        auto below = std::make_reverse_iterator(above);
        for (bool goes_on = true; goes_on;) {
            const bool up = above != places_.end() && above->along - middle <= reach;
            if (up) reach = visit((above++)->end);
            const bool down = below != places_.rend() && middle - below->along <= reach;
            if (down) reach = visit((below++)->end);
            goes_on = up || down;
        }
    }

private:
    struct Place {
        double along;
        std::size_t end;
    };

    /// Just under a unit vector, and square to no plane or row that a part is likely to have.
    static double along(Vec3d point) { return dot(point, {0.7411, 0.5623, 0.3659}); }

    std::vector<Place> places_;
};

struct Snapping {
    std::vector<End> open_ends;
    bool is_ambiguous = false;   ///< Three ends or more meet somewhere.
    bool has_spare_end = false;  ///< Somewhere their number is odd.
};

/// Half the contour's extent in u and in v. Ends that lie farther apart do not meet, however short
/// the ranges are.
Vec2d meeting_reach(const ContourPoints& contour) {
    Box2 extent;
    for (const Vec3 entry : contour) {
        if (!is_separator(entry)) extent.include(entry.xy());
    }
    return Vec2d(extent.x.size(), extent.y.size()) / 2;
}

/// Moves each end onto the later end that it meets. Across the seam of a closed surface, and along
/// an edge collapsed to a point, ends meet in space but not in (u, v).
Snapping snap_ends(ContourPoints& contour, CurrentSurface* carrier) {
    constexpr double near_in_space = 0.001;
    constexpr double near_in_parameters = 0.01;
    std::vector<End> ends = ends_of(contour, carrier);
    const EndIndex index(ends);
    const Vec2d reach = meeting_reach(contour);
    const auto meet_in_parameters = [reach](Vec2d step) {
        return city_length({step, 0}) < near_in_parameters && std::abs(step.x) <= reach.x &&
               std::abs(step.y) <= reach.y;
    };

    Snapping snapping;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        if (!ends[i].is_free) continue;
        Vec3& entry = contour[ends[i].entry];
        int met = 0;  // Itself among them.
        int met_later = 0;
        End* partner = nullptr;
        index.search(ends[i].point, near_in_space, [&](std::size_t j) {
            if (city_length(ends[j].point - ends[i].point) < near_in_space &&
                meet_in_parameters(contour[ends[j].entry].xy() - entry.xy())) {
                ++met;
                met_later += j > i ? 1 : 0;
                if (j > i && ends[j].is_free) partner = &ends[j];
            }
            return near_in_space;
        });
        snapping.is_ambiguous |= met_later > 1;
        snapping.has_spare_end |= met_later > 1 && met % 2 == 1;
        if (met_later == 1 && partner != nullptr) {
            partner->is_free = false;
            entry = contour[partner->entry];
        } else {
            snapping.open_ends.push_back(ends[i]);
        }
    }
    return snapping;
}

/// Hands out the open ends in pairs, the narrowest gap first; the earlier pair wins a tie.
class Gaps {
public:
    Gaps(std::vector<End> ends, const ContourPoints& contour, CurrentSurface* carrier)
        : ends_(std::move(ends)), index_(ends_), contour_(contour), carrier_(carrier) {
        for (std::size_t end = 0; end < ends_.size(); ++end) offer_nearest(end);
    }

    std::optional<std::pair<End, End>> take_narrowest() {
        while (!offers_.empty()) {
            const auto [width, first, second, bidder] = offers_.top();
            offers_.pop();
            if (ends_[first].is_free && ends_[second].is_free) {
                ends_[first].is_free = ends_[second].is_free = false;
                return std::pair(ends_[first], ends_[second]);
            }
            if (ends_[bidder].is_free) offer_nearest(bidder);
        }
        return std::nullopt;
    }

private:
    /// The width, the two ends in the list's order, and which of them made the offer.
    using Offer = std::tuple<double, std::size_t, std::size_t, std::size_t>;

    void offer_nearest(std::size_t end) {
        Offer best{HUGE_VAL, 0, 0, end};
        index_.search(ends_[end].point, HUGE_VAL, [&](std::size_t other) {
            const auto [first, second] = std::minmax(end, other);
            const End& a = ends_[first];
            const End& b = ends_[second];
            if (other != end && ends_[other].is_free &&
                distance(a.point, b.point) <= std::get<0>(best)) {
                best = std::min(best, Offer{width_of(a, b), first, second, end});
            }
            return std::get<0>(best);
        });
        if (std::get<0>(best) < HUGE_VAL) offers_.push(best);
    }

    /// Two ends on either side of a seam lie together, but their join would go round the surface:
    /// the gap is as wide as that way round. It would undo the rim of a tube drawn without its
    /// seam, whose ends want the other rim. The ends of a short lone segment are paired only once
    /// no narrow gap is left for them.
    [[nodiscard]] double width_of(const End& a, const End& b) const {
        constexpr double slight = 0.1;
        constexpr double last_resort = 1e9;
        const double gap = distance(a.point, b.point);
        if (bound_one_segment(a, b)) return gap < longest_stray ? longest_stray : HUGE_VAL;

        const Vec3 halfway(lerp(contour_[a.entry], contour_[b.entry], 0.5));
        const Vec3d middle = in_space(halfway, carrier_);
        const double way = distance(a.point, middle) + distance(middle, b.point);
        if (way < gap + slight) return std::max(gap, way / 2);
        return gap < slight && bound_one_polyline(a, b) ? last_resort : way;
    }

    [[nodiscard]] bool bound_one_polyline(const End& a, const End& b) const {
        return std::ranges::none_of(std::span(contour_).subspan(a.entry, b.entry - a.entry),
                                    parts_polylines);
    }

    std::vector<End> ends_;
    EndIndex index_;
    const ContourPoints& contour_;
    CurrentSurface* carrier_;
    std::priority_queue<Offer, std::vector<Offer>, std::greater<>> offers_;
};

void bridge(ContourPoints& contour, const End& first, const End& second, CurrentSurface* carrier) {
    constexpr double joined_in_space = 0.03;
    constexpr double joined_in_parameters = 0.001;
    const Vec3 from = contour[first.entry];
    const Vec3 to = contour[second.entry];
    if (distance(first.point, second.point) >= joined_in_space ||
        (carrier != nullptr && distance(from, to) >= joined_in_parameters)) {
        contour.insert(contour.end(), {from, to, end_of_join});
    } else {
        contour[first.entry] = to;
    }
}

/// Whether the list holds no point before the first end or after the second.
bool is_all_of(std::span<const Vec3> contour, const End& first, const End& second) {
    return std::ranges::all_of(contour.first(first.entry), parts_polylines) &&
           std::ranges::all_of(contour.subspan(second.entry + 1), parts_polylines);
}

Closing join_open_ends(ContourPoints& contour, CurrentSurface* carrier,
                       const std::vector<End>& open_ends, Reports& reports) {
    constexpr double widest_gap = 10;
    constexpr double doubtful_gap = 1;

    Closing closing = Closing::closed;
    Gaps gaps(open_ends, contour, carrier);
    for (std::size_t left = open_ends.size() / 2; left > 0; --left) {
        const std::optional<std::pair<End, End>> pair = gaps.take_narrowest();
        if (!pair) return Closing::failed;
        const auto& [first, second] = *pair;
        const double gap = distance(first.point, second.point);
        if (gap > widest_gap) return Closing::failed;

        // Where the gaps are as wide as an edge is long, its neighbours may have been joined past
        // it.
        const bool is_stray = bound_one_segment(first, second);
        if (is_stray) {
            if (is_all_of(contour, first, second)) return Closing::failed;
            contour[first.entry] = contour[second.entry] = erased;
        } else {
            bridge(contour, first, second, carrier);
        }
        if (is_stray || gap > doubtful_gap) {
            reports.about_surface(doubt_text);
            closing = Closing::closed_with_doubt;
        }
    }
    return closing;
}

Snapping attempt(ContourPoints& contour, CurrentSurface* carrier) {
    constexpr int mode = 1;
    platform::console_list("Closing contour", contour.size(), mode, 0);
    return snap_ends(contour, carrier);
}

/// Every polyline has two ends, so the open ones can always be paired. Where more than two ends
/// meet, the shortest polyline is taken for a stray. Without a short one, an even number of ends
/// are loops that touch, which enclose the same however they are paired.
Closing close_polylines(ContourPoints& contour, CurrentSurface* carrier, Reports& reports) {
    const Snapping first = attempt(contour, carrier);
    if (!first.is_ambiguous) return join_open_ends(contour, carrier, first.open_ends, reports);

    reports.about_surface(doubt_text);
    platform::console_list("****** Contour not closed *****", first.open_ends.size(), 1);
    if (!erase_shortest(contour, carrier) && first.has_spare_end) return Closing::failed;
    const Snapping second = attempt(contour, carrier);
    const Closing closing = join_open_ends(contour, carrier, second.open_ends, reports);
    return closing == Closing::failed ? closing : Closing::closed_with_doubt;
}

}  // namespace

Closing fercon(ContourPoints& contour, CurrentSurface* carrier, Reports& reports) {
    constexpr double shortest_polyline = 0.01;
    if (platform::TextWriter* debug = reports.open_contours()) dbgcon(*debug, contour, carrier);
    if (!supcrt(contour, carrier, shortest_polyline)) return Closing::nothing_left;

    const Closing closing = close_polylines(contour, carrier, reports);
    if (closing == Closing::failed) reports.about_surface("Software error whilst closing contour");
    return closing;
}

bool supcrt(ContourPoints& contour, CurrentSurface* carrier, double tolerance) {
    bool any_left = false;
    for (const std::span<Vec3> polyline : polylines_of(contour)) {
        if (length_up_to(polyline, carrier, tolerance) >= tolerance) {
            any_left = true;
        } else {
            std::ranges::fill(polyline, erased);
        }
    }
    return any_left;
}

void dbgcon(platform::TextWriter& file, std::span<const Vec3> contour, CurrentSurface* carrier) {
    constexpr int separator_code = 9999;
    constexpr int point_code = -1011;
    for (std::size_t i = 0; i + 1 < contour.size(); ++i) {
        if (is_separator(contour[i])) {
            write_debug_point(file, erased, 2, separator_code);
        } else {
            write_debug_point(file, Vec3(in_space(contour[i], carrier)), 2, point_code);
        }
    }
}

}  // namespace fravel::surfprep
