/*
 * Recognises a border by comparing its first, middle and last point with the lines stored for the
 * same surface, and stores it when it is new. Each piece must start with begin_piece, which keeps
 * surfaces apart and bounds the search.
 */
#include "programs/facetmk/output/iso_lines.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace fravel::facetmk {
namespace {

bool coincide(Vec3d a, Vec3d b) {
    constexpr double tolerance = 0.001;
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance &&
           std::abs(a.z - b.z) <= tolerance;
}

}  // namespace

void IsoLineTable::begin_piece(std::int32_t surface_number) {
    constexpr std::size_t most_kept = 2900;
    if (std::exchange(surface_number_, surface_number) != surface_number) lines_.clear();
    // Keeps the oldest 2900 lines and drops those added later. The limit applies between pieces,
    // so the table can exceed it within one.
    lines_.resize(std::min(lines_.size(), most_kept));
}

bool IsoLineTable::dbllig(const Grid& sample, int row) {
    // With 11 points `last` is 10 and the middle is point 5.
    const int last = sample.nu() - 1;
    return is_known({sample.point(0, row), sample.point(last / 2, row), sample.point(last, row)});
}

bool IsoLineTable::dblcol(const Grid& sample, int column) {
    const int last = sample.nv() - 1;
    return is_known(
        {sample.point(column, 0), sample.point(column, last / 2), sample.point(column, last)});
}

bool IsoLineTable::is_known(const Line& line) {
    const auto matches = [&](const Line& known) {
        return std::ranges::equal(known, line, coincide);
    };
    // A neighbour is among the latest.
    if (std::any_of(lines_.rbegin(), lines_.rend(), matches)) return true;
    lines_.push_back(line);
    return false;
}

}  // namespace fravel::facetmk
