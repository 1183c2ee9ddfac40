/*
 * Runs the program in two phases: calniv prepares the levels, then trtniv reads their level files
 * one by one and writes the results. Each island group is bracketed in the results, with its
 * boundary written first, then its passes and rest material. The settings are read before Results
 * creates its files, so bad tool data ends the run ahead of that.
 */
#include "programs/flatfin/run.hpp"

#include <optional>
#include <span>

#include "foundation/frames/reperef.hpp"
#include "platform/io/list_directed.hpp"
#include "platform/os/process.hpp"
#include "programs/flatfin/levels/calniv.hpp"
#include "programs/flatfin/levels/level_file.hpp"
#include "programs/flatfin/passes/calpas.hpp"
#include "programs/flatfin/results.hpp"
#include "programs/flatfin/settings.hpp"
#include "programs/flatfin/slicer/calcoin.hpp"
#include "programs/flatfin/slicer/inizon.hpp"
#include "support/run/trterror.hpp"
#include "support/text/charfuns.hpp"
#include "support/tool/liunite.hpp"

namespace fravel::flatfin {
namespace {

using platform::console_list;

SlicerTables load_part(const CornerSettings& corners) {
    constexpr Box2 everywhere{{-999999, 999999}, {-999999, 999999}};
    console_list("         ");
    // A toolpath without a frame file works in the frame of the part.
    static_cast<void>(foundation::repf_define_scaled(foundation::FRAME_CALCUL, support::echzon(),
                                                     support::nomout(corners.toolpath, ".mul")));
    return inizon(everywhere, corners.tool, SlicerMode::flat);
}

void write_passes(Results& results, const PointList& group, const PassSettings& settings,
                  int level) {
    // Every kind of loop other than a pass goes to the rest file. Both kinds are written
    // backwards, while the boundaries run forwards.
    const auto write = [&](LoopKind kind, std::span<const Vec2> entries) {
        results.write(kind == LoopKind::pass ? ResultFile::passes : ResultFile::rest, entries,
                      Direction::backwards);
    };
    report_pass_status(calpas(group, settings, write), level);
}

/// The second phase of the run: writes the boundaries, passes and rest material of every level, and
/// deletes its level file.
void trtniv(FlatLevels levels) {
    const Settings settings = settings_from(support::lioutc());
    std::optional<SlicerTables> part;
    // The tables serve all levels, so they are loaded once, and not at all when the corner
    // reconstruction is off.
    if (settings.corners) part = load_part(*settings.corners);
    console_list("     ");

    Results results;
    for (int level = 1; level <= levels.count; ++level) {
        const auto [height, groups] = read_level_file(level);
        for (const PointList& group : groups) {
            // The offset counts only in the files: for a level at 20 with an offset of 0.5 the
            // group is bracketed at 20.5, while calcoin sections the part at 20.
            results.begin_group(height + settings.height_offset);
            results.write(ResultFile::boundaries,
                          part ? calcoin(*part, group, height, levels.sweep_step) : group,
                          Direction::forwards);
            // The passes come from the group as read, not from the boundary with its corners
            // rebuilt.
            write_passes(results, group, settings.passes, level);
            results.end_group();
        }
        delete_level_file(level);
        console_list("level ", level, " done ...");
    }
    results.close();
}

}  // namespace

int run() {
    support::set_program_id("@(#)flatfin\t1.8 02/22/00 FRAVEL VERSION \"");
    platform::keep_freed_memory();
    support::iniprg();
    trtniv(calniv());
    support::finprg();
    return 0;
}

}  // namespace fravel::flatfin
