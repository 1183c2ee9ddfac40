#include "programs/flatfin/contour/decbou.hpp"

#include "programs/flatfin/contour/linking.hpp"
#include "programs/flatfin/contour/raw_offset.hpp"

namespace fravel::flatfin {
namespace {

constexpr float least_offset = 0.01F;
constexpr int attempt_count = 6;

/// Above this offset the raw curve crosses itself so often that it pays to thin it first.
constexpr float wide_offset = 10;

/// A loop fails to close at a neck that is just twice the offset wide. Each new attempt goes a
/// little farther, and is stricter, so that the neck is plainly cut.
std::optional<Loops> attempt(std::span<const Vec2> contour, Clearance& clearance, float nominal,
                             int number) {
    const float offset = nominal + 0.01F * static_cast<float>(number);
    const double least_gap = 0.005 * nominal / (1 << number);
    const double chain_tolerance = 0.024 - 0.004 * number;

    RawOffset raw = raw_offset(contour, offset, least_gap);
    if (nominal > wide_offset) mark_strays(raw, clearance, offset);
    std::vector<Vec2> points = clear_crossings(raw, clearance, offset);
    if (points.empty()) return Loops{};
    points.push_back(points.front());
    return link_into_loops(points, clearance, offset, chain_tolerance);
}

}  // namespace

std::optional<Loops> decbou(std::span<const Vec2> contour, float offset) {
    if (!(offset >= least_offset) || !is_plausible(offset)) return std::nullopt;
    if (contour.size() < 2) return Loops{};
    Clearance clearance(contour);
    for (int number = 0; number < attempt_count; ++number) {
        if (auto loops = attempt(contour, clearance, offset, number)) return loops;
    }
    return std::nullopt;
}

}  // namespace fravel::flatfin
