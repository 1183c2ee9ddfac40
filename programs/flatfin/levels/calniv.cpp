/*
 * Reads the sweeps and takes their levels one by one: `calchain` makes chains of the run ends, the
 * chains go through `fercont`, and the result is written as that level's file.
 */
#include "programs/flatfin/levels/calniv.hpp"

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/io/list_directed.hpp"
#include "programs/flatfin/levels/calchain.hpp"
#include "programs/flatfin/levels/fercont.hpp"
#include "programs/flatfin/levels/level_file.hpp"
#include "programs/flatfin/levels/sweeps.hpp"
#include "support/run/trterror.hpp"

namespace fravel::flatfin {
namespace {

using platform::console_list;

void require_room_for(std::span<const Vec2> ends, std::string_view complaint) {
    constexpr std::size_t too_many_ends = 50000;
    if (ends.size() < too_many_ends) return;
    support::ecrerr(complaint);
    support::stop();
}

}  // namespace

FlatLevels calniv() {
    const Sweeps sweeps = read_sweeps();
    console_list(sweeps.end_count, " points found");
    console_list("*****");
    console_list("     ");

    FlatLevels levels{.sweep_step = sweeps.step};
    for (const auto& [height, ends] : sweeps.levels) {
        // The limits are checked before a level can be passed over, so 50000 ends in one sweep
        // stop the program even at a height that would get no file.
        require_room_for(ends.x_sweep, "nx > 50000");
        require_room_for(ends.y_sweep, "ny > 50000");
        if (ends.miss_a_sweep()) continue;

        const std::vector<Polyline> chains = calchain(ends, sweeps.step);
        // The count rises only for levels that get a file, so the numbers run without gaps. The
        // next line needs it already raised.
        console_list("level ", ++levels.count, height);
        write_level_file(levels.count, height, fercont(chains, sweeps.step));
    }
    return levels;
}

}  // namespace fravel::flatfin
