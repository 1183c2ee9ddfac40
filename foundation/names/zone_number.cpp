#include "foundation/names/zone_number.hpp"

#include <cstdint>
#include <cstdlib>
#include <span>

#include "foundation/diagnostics/frverr.hpp"
#include "foundation/names/expand.hpp"
#include "foundation/system/dirfuns.hpp"
#include "platform/io/stop.hpp"
#include "platform/io/text.hpp"
#include "platform/os/file.hpp"
#include "platform/os/filesystem.hpp"
#include "platform/os/process.hpp"

namespace fravel::foundation {
namespace {

using platform::Access;
using platform::File;
using platform::format_text;

/// Nothing when the file is empty or cannot be read.
std::optional<std::string> first_line(const File& file) {
    constexpr std::size_t longest_line = 79;
    std::string line(longest_line, ' ');
    const std::size_t length = file.read_at(0, std::as_writable_bytes(std::span(line))).value_or(0);
    if (length == 0) return std::nullopt;
    return std::string(platform::trim_right(std::string_view(line).substr(0, line.find('\n'))));
}

bool write_first_line(File& file, const std::string& text) {
    const std::string line = text + '\n';
    return file.write_at(0, std::as_bytes(std::span(line)));
}

/// The programs create and delete files in the directory that the number names, so the number of a
/// zone that came from elsewhere must not lead out of the temporary directories.
bool is_plain_name(std::string_view number) {
    return number.find_first_not_of('.') != std::string_view::npos &&
           number.find_first_of("/\\$?") == std::string_view::npos;
}

std::string read_number(const std::string& name) {
    const std::optional<File> file = File::open(name, Access::read);
    if (!file) report_fatal(format_text("Error opening file '%s' for read access\n", name));
    const std::optional<std::string> number = first_line(*file);
    if (!number || !is_plain_name(*number)) {
        report_fatal(format_text("Error reading file '%s'\n", name));
    }
    return *number;
}

/// The file appears whole or not at all, for it is read without the lock.
void write_number(const std::string& name, const std::string& number) {
    const std::string draft_name = format_text("%s.%d", name, platform::process_id());
    std::optional<File> draft = File::open(draft_name, Access::create);
    if (!draft) report_fatal(format_text("Error creating '%s' file\n", name));
    if (write_first_line(*draft, number) && draft->close() &&
        platform::rename_file(draft_name, name)) {
        return;
    }
    const std::string reason = platform::last_failure();
    draft.reset();
    static_cast<void>(platform::remove_file(draft_name));
    throw platform::IoError(name, reason);
}

std::string counter_name(const Definitions& definitions) {
    const Expansion set = expand_path("$FRVCONF/workzone.num", name_size, definitions);
    if (set.code == WF_OK) return set.text;

    report_trace(format_text("%s expansion error : %d", set.text, set.code));
    const Expansion usual =
        expand_path("$FRVHOME/client/frvconf/workzone.num", name_size, definitions);
    if (usual.code != WF_OK) report_fatal("FRVHOME is not defined\n");
    return usual.text;
}

/// A missing counter starts from 0, in a folder made for it, so that an installation works as it is
/// wherever FRVCONF points. It appears whole, and once, whatever programs start together.
void create_counter(const std::string& name) {
    const std::size_t folder_end = name.find_last_of("/\\");
    if (folder_end != std::string::npos && dir_mkdir_p(name.substr(0, folder_end)) != WF_OK) return;

    const std::string draft_name = format_text("%s.%d", name, platform::process_id());
    std::optional<File> draft = File::open(draft_name, Access::create);
    if (!draft) return;
    const bool is_made = write_first_line(*draft, format_text("%08x", 0)) && draft->close() &&
                         platform::rename_file_unless_taken(draft_name, name);
    const std::string reason = platform::last_failure();
    const bool is_taken = !is_made && platform::last_failure_was_name_taken();
    draft.reset();
    if (is_made) return;
    static_cast<void>(platform::remove_file(draft_name));
    if (!is_taken) throw platform::IoError(name, reason);
}

std::string draw_number(const std::string& counter_file, const std::string& zone_file) {
    const std::string unreadable = format_text("Error reading '%s' file\n", counter_file);
    if (!platform::file_exists(counter_file)) create_counter(counter_file);
    std::optional<File> counter = File::open(counter_file, Access::update);
    if (!counter || !counter->hold_exclusively()) report_fatal(unreadable);

    // Another program of this zone may have held the counter just before.
    if (platform::file_exists(zone_file)) return read_number(zone_file);

    const std::optional<std::string> last = first_line(*counter);
    if (!last) report_fatal(unreadable);
    const auto drawn = static_cast<std::uint32_t>(std::strtoull(last->c_str(), nullptr, 16) + 1);
    std::string number = format_text("%08x", drawn);

    if (!write_first_line(*counter, number)) {
        throw platform::IoError(counter_file, platform::last_failure());
    }
    write_number(zone_file, number);
    if (!counter->close()) throw platform::IoError(counter_file, platform::last_failure());
    return number;
}

}  // namespace

std::string zone_number(const Definitions& definitions) {
    const Expansion zone_file = expand_path("$FRVZONE/workzone.num", name_size, definitions);
    if (zone_file.code != WF_OK) report_fatal("FRVZONE is not defined\n");
    if (platform::file_exists(zone_file.text)) return read_number(zone_file.text);
    return draw_number(counter_name(definitions), zone_file.text);
}

}  // namespace fravel::foundation
