#include "programs/flatfin/run.hpp"

#include "programs/flatfin/levels/calniv.hpp"
#include "programs/flatfin/trtniv.hpp"
#include "support/run/trterror.hpp"

namespace fravel::flatfin {

int run() {
    support::set_program_id("@(#)flatfin\t1.8 02/22/00 FRAVEL VERSION \"");
    support::iniprg();
    trtniv(calniv());
    support::finprg();
    return 0;
}

}  // namespace fravel::flatfin
