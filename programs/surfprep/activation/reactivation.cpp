/*
 * Answers a request to process the activation list afresh by deleting the base files and setting
 * its entries back to waiting. The request is either a 1 in a zone record, which is overwritten
 * with 0 before anything is deleted, or a marker file, which is deleted along with the base files.
 * Without either, nothing is changed.
 */
#include "programs/surfprep/activation/reactivation.hpp"

#include <string>
#include <string_view>

#include "foundation/records/fichbin.hpp"
#include "foundation/workzone/zone.hpp"
#include "platform/io/layout.hpp"
#include "platform/io/list_directed.hpp"
#include "programs/surfprep/activation/entries.hpp"
#include "support/run/require.hpp"
#include "support/text/fichfuns.hpp"

namespace fravel::surfprep {
namespace {

using foundation::zone_put_code;

void withdraw_request(int record) {
    constexpr std::string_view file = "$FRVZONE/zone.inf";
    const std::string text =
        platform::layout(platform::field_i(0, 10), "  demande de reactivation");
    if (zone_put_code(record, ZREC_REACTIVATE, text)) return;

    // The old records go before the new one is appended, since deleting by code afterwards would
    // remove the new one too.
    support::require_ok(foundation::zone_del_code(foundation::every_record, ZREC_REACTIVATE), file,
                        "write");
    support::require_ok(zone_put_code(foundation::append_record, ZREC_REACTIVATE, text), file,
                        "write");
}

bool take_recorded_request() {
    const auto record = foundation::zone_get_code(foundation::from_start, ZREC_REACTIVATE);
    int request = 0;
    if (!record || platform::read_list(record->value, request) != platform::ReadStatus::ok) {
        return false;
    }
    if (request == 1) withdraw_request(record->number);
    return request == 1;
}

}  // namespace

void trtreac() {
    if (!take_recorded_request() && !support::exific("$FRVZONE/reactive")) return;

    for (const char* name : {"reactive", "base.dim", "base.res", "basedim.bas", "baseface.bas",
                             "basepart.bas", "baseusib.bas", "baseusis.bas", "basevisu.bas"}) {
        static_cast<void>(foundation::fb_delete_f(std::string("$FRVZONE/") + name));
    }
    // The search goes on from the record just read, even when `ecactv` has moved its entry, so
    // that no entry in between is skipped.
    for (auto entry = liact0(foundation::from_start); entry; entry = liact0(entry->number)) {
        entry->level = EntryLevel::waiting;
        ecactv(*entry);
    }
}

}  // namespace fravel::surfprep
