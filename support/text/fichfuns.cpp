#include "support/text/fichfuns.hpp"

#include <optional>
#include <string>
#include <utility>

#include "foundation/names/forfile.hpp"
#include "platform/io/stop.hpp"
#include "platform/os/filesystem.hpp"
#include "support/run/errfuns.hpp"
#include "support/text/charfuns.hpp"

namespace fravel::support {
namespace {

using platform::TextReader;
using platform::TextWriter;

constexpr int read_mode = 1;

/// A name that does not resolve still gives the name under which the file would be created.
std::string resolved(std::string_view name) {
    return foundation::ff_resolve_f(unpadded(name)).text;
}

template <class File>
Opened<File> opened(std::optional<File> file) {
    if (!file) return OpenError::cannot_open;
    return *std::move(file);
}

template <class File>
File or_stop(Opened<File> file, std::string_view name, int mode) {
    if (file) return *std::move(file);
    constexpr std::size_t longest_shown = 64;
    errfat("opensq",
           platform::format_text("Fichier %s iomode= %d, err= %d",
                                 resolved(name).substr(0, longest_shown), mode, file.error()));
}

[[noreturn]] void fail_to_open(std::string_view name, std::string_view problem) {
    const std::string path = resolved(name);
    throw platform::IoError(path.empty() ? name : path, problem);
}

}  // namespace

Opened<TextReader> opensq(std::string_view name) {
    const std::string path = resolved(name);
    if (path.empty() || !platform::file_exists(path)) return OpenError::missing;
    return opened(TextReader::open(path));
}

Opened<TextWriter> opensq(std::string_view name, WriteMode mode) {
    const std::string path = resolved(name);
    if (path.empty() || platform::is_directory(path)) return OpenError::cannot_open;
    if (mode == WriteMode::append) return opened(TextWriter::append(path));
    if (!platform::vacate_name(path)) return OpenError::cannot_delete;
    return opened(TextWriter::create(path));
}

TextReader opensq_or_stop(std::string_view name) {
    return or_stop(opensq(name), name, read_mode);
}

TextWriter opensq_or_stop(std::string_view name, WriteMode mode) {
    return or_stop(opensq(name, mode), name, static_cast<int>(mode));
}

TextReader require_opensq(std::string_view name) {
    Opened<TextReader> file = opensq(name);
    if (!file) fail_to_open(name, "cannot open");
    return *std::move(file);
}

TextWriter require_opensq(std::string_view name, WriteMode mode) {
    Opened<TextWriter> file = opensq(name, mode);
    if (!file) fail_to_open(name, "cannot open for writing");
    return *std::move(file);
}

Result<platform::UnformattedReader> ouvunf(std::string_view name) {
    const foundation::Expansion path = foundation::ff_resolve_f(unpadded(name));
    if (path.code != WF_OK) return path.code;
    std::optional<platform::UnformattedReader> file = platform::UnformattedReader::open(path.text);
    if (!file) fail_to_open(name, "cannot open");
    return *std::move(file);
}

platform::UnformattedWriter ouvunf_create(std::string_view name) {
    const std::string path = resolved(name);
    static_cast<void>(platform::vacate_name(path));
    std::optional<platform::UnformattedWriter> file = platform::UnformattedWriter::create(path);
    if (!file) fail_to_open(name, "cannot create");
    return *std::move(file);
}

bool exific(std::string_view name) {
    return longch(name) > 0 && foundation::ff_resolve_f(unpadded(name)).code == WF_OK;
}

}  // namespace fravel::support
