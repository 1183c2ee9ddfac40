/*
 * Chains the run ends of one level: `trace_sections` makes sections of them, each section is
 * thinned on its own, and `join_sections` links the thinned sections into the polylines returned.
 */
#include "programs/flatfin/levels/calchain.hpp"

#include "platform/io/list_directed.hpp"
#include "programs/flatfin/levels/sections.hpp"
#include "support/run/trterror.hpp"

namespace fravel::flatfin {
namespace {

void require_room_for(std::size_t ends) {
    constexpr std::size_t most_ends = 60000;
    // Exactly 60000 ends still pass. A level that comes through `calniv` has fewer than 50000 in
    // each sweep by then.
    if (ends <= most_ends) return;
    platform::console_list("depassement tableau procedure lecture: ", ends);
    support::stop();
}

Polyline thinned(const Polyline& points, Simplification simplification) {
    constexpr std::size_t first_span = 20;
    constexpr double second_tolerance = 0.005;
    if (simplification.span == 0) return points;
    // The inner call runs first and looks no further than 20 points; the outer one works on what
    // that kept.
    return simplify(simplify(points, simplification.tolerance, first_span), second_tolerance,
                    simplification.span);
}

}  // namespace

std::vector<Polyline> calchain(const RunEnds& ends, float sweep_step,
                               Simplification simplification) {
    support::set_program_id("@(#)chainage\t1.2 7/7/99 FRAVEL  \"");
    require_room_for(ends.x_sweep.size());
    require_room_for(ends.y_sweep.size());

    std::vector<Section> sections = trace_sections(ends, sweep_step);
    for (Section& section : sections) section.points = thinned(section.points, simplification);
    return join_sections(sections, sweep_step);
}

}  // namespace fravel::flatfin
