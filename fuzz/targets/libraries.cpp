// The readers of the libraries, called one after the other. Their answers may be anything.
#include <string>
#include <tuple>

#include "foundation/frames/frame_files.hpp"
#include "foundation/frames/reperes.hpp"
#include "foundation/names/environ.hpp"
#include "foundation/names/forfile.hpp"
#include "foundation/names/zone_number.hpp"
#include "foundation/records/rw_seq.hpp"
#include "foundation/workzone/journal.hpp"
#include "foundation/workzone/zone.hpp"
#include "fuzz/targets/target.hpp"
#include "programs/zonetool/run.hpp"
#include "support/axes/litran.hpp"
#include "support/axes/multvu.hpp"
#include "support/text/chtexg.hpp"
#include "support/text/litext.hpp"
#include "support/tool/liunite.hpp"
#include "support/tool/outildat.hpp"
#include "support/tool/outilres.hpp"
#include "support/tool/zsecu.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::fuzz {
namespace {

using foundation::OpenMode;
using foundation::Unit;
using std::ignore;

constexpr int toolpath = 7;

// Asks for one field of each type whatever the record holds, so the readers also meet types that
// do not fit.
void get_any_fields(Unit& unit) {
    ignore = foundation::fb_get_c(unit);
    ignore = foundation::fb_get_s(unit);
    ignore = foundation::fb_get_i(unit);
    ignore = foundation::fb_get_r(unit);
}

// Calls open twice. The first unit is gone before the second is opened, and the second is tried
// even when the first fails.
void read_and_extend(const std::function<Result<Unit>(OpenMode)>& open) {
    if (Result<Unit> unit = open(OpenMode::read)) {
        while (foundation::fb_read_next(*unit) == WF_OK) get_any_fields(*unit);
    }
    if (Result<Unit> unit = open(OpenMode::update)) {
        if (foundation::fb_write_next(*unit) == WF_OK) foundation::fb_put_r(*unit, 1);
        ignore = foundation::fb_close(*unit);
    }
}

/// Reads every record of each code, rewrites and deletes the first, and adds one.
template <class Get, class Put, class Delete>
void exercise_records(Get get, Put put, Delete remove) {
    for (const int code : {6, 31, 101, 102, 104, 105, 106, 109}) {
        const auto first = get(foundation::from_start, code);
        // Each number found is passed back to find the next record, and the first failure of
        // whatever sort ends the walk.
        for (auto record = first; record;) record = get(record->number, code);
        // Without a first record there is neither a number nor a value for the calls below.
        if (!first) continue;
        ignore = put(first->number, code, first->value);
        ignore = remove(first->number, code);
        // Comes after the deletion, so that reuse_record can find a place that this same value
        // fits.
        ignore = put(foundation::reuse_record, code, first->value);
    }
    // 33 is outside the list above. The deletion runs even if nothing could be appended.
    ignore = put(foundation::append_record, 33, "text");
    ignore = remove(foundation::every_record, 33);
}

void exercise_zone() {
    exercise_records(foundation::zone_get_code, foundation::zone_put_code,
                     foundation::zone_del_code);
}

void exercise_journal() {
    // Binding the toolpath first leaves the same arguments as the zone functions take, so one
    // template serves both.
    exercise_records(std::bind_front(foundation::jrn_get_code, toolpath),
                     std::bind_front(foundation::jrn_put_code, toolpath),
                     std::bind_front(foundation::jrn_del_code, toolpath));
}

void resolve(const std::string& name) {
    ignore = foundation::expchaine(name);
    ignore = foundation::expchaine_path_c(name, 80);
    ignore = foundation::ff_resolve(name);
    ignore = foundation::ff_resolve_f(name);
    ignore = foundation::ff_dir_open(name);
    ignore = foundation::env_var_origin(name);
}

void load_and_store_messages() {
    // Both files go into one table, base.cfg first, and environ.cfg is written only after it has
    // been read. Its load is not checked, so the table is stored in any case, while a failure on
    // base.cfg leaves nothing to store.
    auto table = foundation::load_messages("base.cfg", foundation::env_definitions().variable);
    if (!table) return;
    foundation::load_messages(*table, "environ.cfg", foundation::env_definitions().variable);
    foundation::msg_unescape_all(*table);
    ignore = foundation::store_messages(*table, "environ.cfg");
    ignore = foundation::store_messages_all(*table, "all.cfg");
}

}  // namespace

void read_record_file() {
    const std::string name = "file.bin";
    ignore = zonetool::zonetool_main({"zonetool", "what", name});
    ignore = zonetool::zonetool_main({"zonetool", "dump", name});
    ignore = zonetool::zonetool_main({"zonetool", "dump", name, "2", "3"});

    // Decides between the two open functions below; without a layout the file is opened as a
    // direct one of format 3R.
    const Result<foundation::FileLayout> layout = foundation::fb_peek(name);
    if (Result<Unit> unit = foundation::fb_open_seq(name, OpenMode::read)) {
        // Going from 2 to 1 makes the reader step back. The last number is the header's own claim,
        // and none of the three is checked to exist.
        for (const int record : {2, 1, unit->header().record_count}) {
            ignore = foundation::rwseq_data(*unit, record);
            ignore = foundation::rwseq_read(*unit, record, "C,2C,S");
        }
    }
    read_and_extend([&](OpenMode mode) {
        return layout && layout->sequential ? foundation::fb_open_seq(name, mode)
                                            : foundation::fb_open_direct(name, mode, "3R");
    });
}

void use_zone_and_journal() {
    // The outcomes are not looked at, so the later steps run even if these end in failure.
    ends_normally([] { ignore = support::liunite(); });
    ends_normally([] { ignore = support::ligap(); });
    ends_normally([] { ignore = support::zsecu(toolpath); });

    exercise_zone();
    // The same calls again, now between zone_mem_enter and zone_mem_leave, on the zone as the
    // first pass left it. Leaving is called only after a successful entry.
    if (foundation::zone_mem_enter() == WF_OK) {
        exercise_zone();
        foundation::zone_list();
        ignore = foundation::zone_mem_leave();
    }

    exercise_journal();
    if (foundation::jrn_mem_enter(toolpath) == WF_OK) {
        exercise_journal();
        foundation::jrn_list();
        ignore = foundation::jrn_mem_leave();
    }
    // Comes last, so that both passes have had the records it cuts off.
    ignore = foundation::jrn_truncate(toolpath, 1);
}

void use_configuration() {
    if (kit::exists("base.cfg")) {
        // An input's own file named "config" takes the place of the installation's folder.
        if (!kit::exists("config")) {
            kit::write_file("config/environ.cfg", kit::read_file("base.cfg"));
        }
        // The zone then stands in for the installation, so that config/environ.cfg is sought among
        // the input's files.
        kit::set_variable("FRVHOME", foundation::env_getvar("FRVZONE"));
    }
    ends_normally(load_and_store_messages);

    // A load that has failed leaves half a configuration, which no program lives to see.
    foundation::env_free_env();
    foundation::env_each_var([](foundation::Assignment variable) {
        // Names of variables get a $ ahead, while the lines of the file "names" are resolved as
        // they stand.
        resolve("$" + std::string(variable.name));
        return 0;
    });
    if (kit::exists("names")) {
        for (const std::string& name : kit::lines_of(kit::read_file("names"))) resolve(name);
    }
    ignore = foundation::zone_number(foundation::env_definitions());
    ignore = support::TextCache().chtexg(2);
    ignore = support::litext();
}

void read_tool_files() {
    // What lioutc returns goes straight to ecouti, so the first has finished before the second
    // starts.
    ends_normally([] { ignore = support::ecouti(toolpath, support::lioutc()); });
    ends_normally([] { ignore = support::zsecu(toolpath); });
    ends_normally([] { ignore = support::apltrn(support::litran(), {1, 2, 3}); });
    ignore = support::multvu(toolpath, 2);
    ignore = foundation::geo_read_view("outil7.mul");
    // encrep is called only once the frame has been defined.
    if (foundation::rep_define_file(foundation::FRAME_CALCUL, "outil7.mul") == WF_OK) {
        ignore = support::encrep({{0, 1}, {0, 2}, {0, 3}}, foundation::FRAME_CAD);
    }
    if (std::optional<support::OpenResultFile> result = support::ouvres(toolpath)) {
        // Written under the next number, 8, because the file of 7 is still being read.
        platform::TextWriter copy = support::creres(toolpath + 1, result->header);
        while (const auto location = support::lipres(result->file)) {
            support::ecores(copy, *location);
        }
        copy.close();
    }
}

}  // namespace fravel::fuzz
