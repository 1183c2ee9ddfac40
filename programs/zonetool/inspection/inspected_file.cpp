#include "programs/zonetool/inspection/inspected_file.hpp"

#include <utility>

#include "foundation/names/forfile.hpp"
#include "platform/io/text.hpp"
#include "platform/os/console.hpp"
#include "platform/os/filesystem.hpp"

namespace fravel::zonetool {
namespace {

using foundation::FichbinHeader;
using foundation::FileLayout;
using foundation::Unit;
using platform::console_error_line;
using platform::format_text;

/// The library tests only what it needs for reading, and the end offset is not among that.
bool has_sound_end(const Unit& unit) {
    const FichbinHeader& header = unit.header();
    if (header.sequential) return header.end_offset >= foundation::file_header_size;
    const std::int64_t size = direct_records_size(header);
    if (header.record_count == 0) return size == 0;

    if (size <= 0 || size % header.record_count != 0) return false;
    return !header.debug ||
           std::cmp_equal(size / header.record_count, unit.format().record_length());
}

Result<Unit> open_as(const FileLayout& layout, std::string_view path) {
    constexpr std::string_view unknown_format = "001C ";
    constexpr auto mode = foundation::OpenMode::read;
    const std::string_view format =
        layout.stored_format.empty() ? unknown_format : layout.stored_format;

    Result<Unit> unit = layout.sequential ? foundation::fb_open_seq_to_show(path)
                                          : foundation::fb_open_direct(path, mode, format);
    if (unit && !has_sound_end(*unit)) return WF_READERR;
    return unit;
}

/// Nothing after a message, when the name is too long as given or as resolved.
std::optional<std::string> resolved_path(const Invocation& call) {
    std::string path = call.words.front();
    if (path.size() <= foundation::longest_unit_name) path = foundation::ff_resolve_f(path).text;
    if (path.size() <= foundation::longest_unit_name) return path;

    console_error_line(format_text("%s : file name : '%s' is too long", call.utility, path));
    return std::nullopt;
}

/// Nothing after a message.
std::optional<FileLayout> read_layout(const Invocation& call, std::string_view path,
                                      LinePrinter print_error) {
    Result<FileLayout> layout = foundation::fb_peek(path);
    if (layout) return std::move(*layout);

    const std::string& name = call.words.front();
    if (layout.error() == WF_NOFILE) {
        console_error_line(
            format_text("%s : erreur d'ouverture du fichier '%s'", call.utility, name));
        return std::nullopt;
    }
    const std::optional<platform::FileStatus> file = platform::file_status(path);
    const bool has_header = file && file->size >= foundation::file_header_size;
    const LinePrinter print = has_header ? print_error : console_error_line;
    print(format_text("%s : erreur de lecture du fichier '%s'", call.utility, name));
    return std::nullopt;
}

}  // namespace

std::optional<Unit> open_inspected(const Invocation& call, LinePrinter print_error) {
    const std::optional<std::string> path = resolved_path(call);
    if (!path) return std::nullopt;
    const std::optional<FileLayout> layout = read_layout(call, *path, print_error);
    if (!layout) return std::nullopt;

    Result<Unit> unit = open_as(*layout, *path);
    if (!unit) {
        print_error(library_error(call, unit.error()));
        return std::nullopt;
    }
    platform::console_line(format_text("%s %s : fichier %s", call.utility, call.words.front(),
                                       layout->sequential ? "sequentiel" : "acces direct"));
    return std::move(*unit);
}

bool holds_its_records(Unit& unit) {
    if (unit.header().sequential) return foundation::fb_seq_check_records(unit) == WF_OK;
    const std::optional<platform::FileStatus> file = platform::file_status(unit.name());
    return file && file->size >= unit.header().end_offset;
}

std::string library_error(const Invocation& call, WfError error) {
    return format_text("%s %s : erreur #%d", call.utility, call.words.front(), error);
}

std::int64_t direct_records_size(const FichbinHeader& header) {
    return std::int64_t{header.end_offset} - header.header_length - foundation::record_zero_size;
}

std::string direct_format(const Unit& unit) {
    return std::string(platform::trim_right(unit.format().text()));
}

int fail_with_usage(const Invocation& call, std::string_view purpose) {
    console_error_line(format_text("%s : %s", call.utility, purpose));
    console_error_line(format_text("usage : %s nom-de-fichier", call.utility));
    return failure;
}

}  // namespace fravel::zonetool
