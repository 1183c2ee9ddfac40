/*
 * Gathers the curves of a file into one list of points, divided by the scale at which they were
 * sampled. Each curve comes from a `CurvePass`, and its entries are appended one by one while the
 * list is kept below the capacity. `cmppts` removes joints between touching polylines, both when
 * space runs short and once at the end.
 */
#include "surface/curves/trtcrv.hpp"

#include <cmath>

#include "foundation/space/separator.hpp"
#include "platform/io/text.hpp"
#include "support/text/fichfuns.hpp"
#include "surface/curves/frvini31.hpp"

namespace fravel::surface {
namespace {

/// The list is compacted when fewer entries than this are left, and given up when that does not
/// free twice as many.
constexpr std::size_t reserve = 10;

/// A list of no more entries is returned as it is.
constexpr std::size_t short_list = 10;

// Each coordinate is compared by itself, so a gap of 0.0009 in all three still counts as the same
// point, although its length is about 0.0016.
bool coincide(Vec3d a, Vec3d b) {
    constexpr double same_point = 0.001;
    const Vec3d gap = b - a;
    return std::abs(gap.x) < same_point && std::abs(gap.y) < same_point &&
           std::abs(gap.z) < same_point;
}

CurveFilePoints read_curves(platform::TextReader& file, double factor, std::size_t capacity,
                            double tolerance) {
    CurvePass pass({.chord_tolerance = tolerance, .end_knots = optnrb()});
    pass.fixech(factor);
    ContourPoints points;
    for (ContourPoints curve; pass.lientc(file, factor, curve); curve.clear()) {
        for (const Vec3 entry : curve) {
            // A separator is recognised by the size of its z, so it is copied unchanged: dividing
            // it by the factor could turn it into an ordinary point.
            points.push_back(is_separator(std::abs(entry.z)) ? entry : Vec3(entry / factor));
            // With a capacity of 100, the 91st entry triggers compaction, and reading goes on only
            // if at most 80 entries are left.
            if (points.size() + reserve <= capacity) continue;
            points = cmppts(points);
            if (points.size() + 2 * reserve > capacity) {
                return {points, CurveFileStatus::too_many_points};
            }
        }
    }
    return {points};
}

}  // namespace

CurveFilePoints crbpts(double factor, std::string_view name, std::size_t capacity,
                       double tolerance) {
    support::Opened<platform::TextReader> file = support::opensq(platform::trim_left(name));
    if (!file) return {.status = CurveFileStatus::not_opened};
    CurveFilePoints read = read_curves(*file, factor, capacity, tolerance);
    if (read.points.size() > short_list) read.points = cmppts(read.points);
    return read;
}

CurveFilePoints crbpt1(double factor, std::string_view name, std::size_t capacity) {
    return crbpts(factor, name, capacity, 0.001);
}

ContourPoints cmppts(std::span<const Vec3> points) {
    ContourPoints kept;
    kept.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The first and last entries are never dropped. Keeping a trailing separator matters while
        // reading, since the next curve has yet to follow it.
        const bool is_inner_separator = i > 0 && i + 1 < points.size() && is_separator(points[i].z);
        if (is_inner_separator && !kept.empty() && coincide(kept.back(), points[i + 1])) {
            // Both the separator and the end before it go, and the next turn adds the start of the
            // following polyline in their place: A B | B' C becomes A B' C.
            kept.pop_back();
        } else {
            kept.push_back(points[i]);
        }
    }
    return kept;
}

EndKnots optnrb() {
    return support::exific("?CFG/nurbsopt.dat") ? EndKnots::as_read : EndKnots::clamped;
}

}  // namespace fravel::surface
