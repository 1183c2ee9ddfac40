/*
 * Runs a target from a fixed table on one input, within this process, in a directory emptied
 * beforehand. The environment variables and the current directory are set before the input is
 * written, as the target works on what it finds there. Afterwards the shared zone and journal are
 * released, so that another input can follow in the same process. All this state belongs to the
 * process, so two inputs cannot run side by side in threads.
 */
#include "fuzz/targets/target.hpp"

#include <array>
#include <filesystem>

#include "foundation/names/environ.hpp"
#include "foundation/workzone/journal.hpp"
#include "foundation/workzone/zone.hpp"
#include "platform/io/stop.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::fuzz {
namespace {

namespace fs = std::filesystem;

// An entry without a third value has a null `prepare` and starts with the input's files alone.
constexpr auto targets = std::to_array<Target>({
    {"records", read_record_file},
    {"zone", use_zone_and_journal},
    {"configuration", use_configuration},
    {"tool", read_tool_files},
    {"base", use_surface_base, write_sound_job},
    {"surfaces", run_surfprep_and_facetmk},
    {"work_files", run_facetmk},
    {"edgechain", run_edgechain, write_sound_job},
    {"flatfin", run_flatfin, write_sound_job},
    {"holder", run_holder, write_sound_job},
    // The flag file of an input chooses the translator.
    {"spac", run_cadconv},
    {"unisurf", run_cadconv},
    {"missler_spac", run_cadconv},
    {"missler_iges", run_cadconv},
    {"eureka", run_cadconv},
    {"fiat", run_cadconv},
    {"intergraph", run_cadconv},
    {"stl", run_cadconv},
    {"jobs", run_cadconv},
});

void enter_empty(const std::string& zone) {
    for (const fs::directory_entry& entry : fs::directory_iterator(zone)) fs::remove_all(entry);
    fs::current_path(zone);
    kit::set_variable("FRVHOME", kit::source_path("home"));
    kit::set_variable("FRVZONE", zone);
    kit::set_variable("FRVTMPDIR", zone);
    // The zone comes first in the list, and `$FRVHOME` is stored unexpanded.
    kit::set_variable("CFGPATH", zone + ";$FRVHOME/config");
    foundation::env_free_env();
}

/// What the end of a process would do.
void release_shared_files() {
    static_cast<void>(foundation::zone_mem_discard());
    static_cast<void>(foundation::jrn_mem_discard());
    foundation::zone_cleanup();
    foundation::jrn_cleanup();
}

}  // namespace

std::span<const Target> all_targets() {
    return targets;
}

void run_input(const Target& target, const Input& input, const std::string& zone) {
    enter_empty(zone);
    if (target.prepare != nullptr) target.prepare();
    for (const InputFile& file : input) kit::write_file(zone + "/" + file.name, file.bytes);
    // The result is dropped: a stop is as good an outcome here as a return.
    ends_normally(target.run);
}

bool ends_normally(const std::function<void()>& step) {
    bool returned = false;
    try {
        step();
        returned = true;
    } catch (const platform::Stop&) {
    } catch (const platform::IoError&) {
    }
    // Reached after a return and after either caught exception, so a stopped step is tidied up
    // too.
    release_shared_files();
    return returned;
}

}  // namespace fravel::fuzz
