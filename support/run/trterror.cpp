/*
 * Keeps a marker file for as long as a run is unfinished: it is created with the program's id at
 * the start and removed at a proper end, so one found at the next start tells of a run that
 * failed. An error report leaves the marker in place, and creates it first if the run had not
 * started. The id and the started flag are shared by the whole process, and the id must be set
 * before the start, which writes it into the marker.
 */
#include "support/run/trterror.hpp"

#include <array>
#include <span>
#include <string>
#include <utility>

#include "foundation/names/forfile.hpp"
#include "foundation/records/fichbin.hpp"
#include "foundation/system/osfuncs.hpp"
#include "platform/io/stop.hpp"
#include "support/text/charfuns.hpp"
#include "support/text/fichfuns.hpp"

namespace fravel::support {
namespace {

using platform::console_list;
using platform::field_i;
using platform::layout;

constexpr std::string_view journal_name = "$TMP/journal";
constexpr std::string_view marker_name = "$TMP/erreur.tmp";
constexpr std::string_view report_name = "$TMP/frverror.prg";

/// What the protocol keeps for the whole process.
struct {
    std::array<char, 80> id{};
    bool started = false;
} frvsccs;

void remove_if_there(std::string_view name) {
    // The result is dropped, so a file that is not there is no error.
    static_cast<void>(foundation::fb_delete_f(name));
}

std::string previous_program() {
    constexpr std::size_t longest_shown = 150;
    Opened<platform::TextReader> marker = opensq(marker_name);
    const std::string_view line = marker ? marker->next_line().value_or("") : "";
    const std::string_view id = unpadded(line.substr(0, longest_shown));
    // A marker that cannot be opened, is empty or has a blank first line gives "<unknown>".
    return std::string(id.empty() ? "<unknown>" : id);
}

// Leaves the old marker where it is, so later starts that refuse one are turned away too.
[[noreturn]] void refuse_start() {
    console_list(" A previous error has been detected. Previous program was:");
    console_list(" - ", previous_program());
    stop();
}

/// The exclusive creation decides between two programs that start at the same instant.
platform::File create_marker(OldMarker old_marker) {
    if (old_marker == OldMarker::replace) remove_if_there(marker_name);
    if (old_marker == OldMarker::refuse && exific(marker_name)) refuse_start();

    const std::string path = foundation::ff_resolve_f(marker_name).text;
    auto marker = platform::File::open(path, platform::Access::create_exclusive);
    if (marker) return *std::move(marker);

    // Another program can take the name between the check above and the creation; that counts as a
    // previous error as well. With `OldMarker::replace` it ends in the input/output error below.
    if (old_marker == OldMarker::refuse && platform::last_failure_was_name_taken()) refuse_start();
    console_list(std::string_view(frvsccs.id.data(), frvsccs.id.size()));
    console_list("Cannot open erreur.tmp");
    // Without a marker, an exit code of 0 would read as a run that succeeded.
    throw platform::IoError(path, "cannot be created");
}

/// Shows the lines on the console and adds them to the error report.
void report(std::span<const std::string> lines) {
    for (const std::string& line : lines) platform::console_line(line);

    Opened<platform::TextWriter> file = opensq(report_name, WriteMode::append);
    if (!file) {
        console_list(" Error opening frverror.prg. ", static_cast<int>(file.error()), iunlib());
        // Returns instead of throwing, so that `trterr` still reaches its stop; the lines are on
        // the console by then.
        return;
    }
    for (const std::string& line : lines) file->write_line(line);
    file->close();
}

std::string date_and_time() {
    const foundation::TimeOfDay time = foundation::os_time();
    const foundation::Date date = foundation::os_date();
    return layout(field_i(date.day, 2), "/", field_i(date.month, 2), "/", field_i(date.year, 4),
                  " - ", field_i(time.hour, 2), ":", field_i(time.minute, 2), ":",
                  field_i(time.second, 2));
}

}  // namespace

void set_program_id(ProgramId id) {
    // Copied first: `id` may be a view of the current one.
    platform::fill_padded(frvsccs.id, std::string(id));
}

ProgramId program_id() {
    return unpadded({frvsccs.id.data(), frvsccs.id.size()});
}

void iniprg(OldMarker old_marker) {
    // The flag is set before the work, so a second call does nothing, even after a first one that
    // threw.
    if (std::exchange(frvsccs.started, true)) return;
    remove_if_there(journal_name);

    platform::TextWriter marker(create_marker(old_marker));
    marker.write_list(program_id());
    marker.close();
}

void nomprg(OldMarker old_marker, ProgramId id) {
    set_program_id(id.substr(0, program_id().size()));
    iniprg(old_marker);
}

void finprg() {
    // Comes before the removal: if this throws, the marker stays and the run counts as failed.
    platform::require_no_lost_output();
    remove_if_there(marker_name);
}

void trterr(int number, std::string_view text) {
    // Does nothing in a run that has started; otherwise it makes the marker that shows the
    // failure.
    iniprg(OldMarker::replace);
    console_list(" *** The following error(s) occurred ***");
    report(std::array{date_and_time(),
                      layout(" Error number ", field_i(number, 4), " : ", unpadded(text)),
                      layout(" in program : ", program_id())});
    stop();
}

void ecrerr(std::string_view text) {
    // Neither stops the run nor touches the marker.
    report(std::array{platform::list_line(unpadded(text))});
}

}  // namespace fravel::support
