/*
 * Runs the surface pass and then the limit-curve pass, between the program's set-up and its
 * shutdown.
 */
#include "programs/surfprep/run.hpp"

#include "programs/surfprep/activation/reactivation.hpp"
#include "programs/surfprep/passes.hpp"
#include "support/run/trterror.hpp"
#include "surface/handover/surface_count.hpp"

namespace fravel::surfprep {

int run() {
    support::set_program_id("@(#)surfprep\tFRAVEL VERSION \"");
    support::iniprg();
    trtreac();
    // Deleted first and written again only after the conversion, so a run that stops midway leaves
    // no earlier count behind.
    surface::delete_surface_count();

    Reports reports;
    const Options options = read_options(reports);
    Passes passes(options, reports);
    surface::write_surface_count(passes.convert_surfaces());
    passes.draw_limit_curves();

    reports.close();
    support::finprg();
    return 0;
}

}  // namespace fravel::surfprep
