// Opening files by names that may hold variables and path lists ("$TMP/x.res", "?CFG/offset.inv").
//
//     if (Opened<TextReader> list = opensq("?CFG/frvint.lis")) list->next_line();
//     TextWriter info = opensq_or_stop("$FRVZONE/info.dat", WriteMode::create);
#pragma once

#include <string_view>

#include "foundation/diagnostics/error_codes.hpp"
#include "platform/io/text_file.hpp"
#include "platform/io/unformatted_file.hpp"

namespace fravel::support {

/// Why a text file could not be had. Messages show the numbers.
enum class OpenError {
    none = 0,
    cannot_open = 1,
    cannot_delete = 2,    ///< The file that a new one is to replace.
    missing = 3,          ///< The file to read does not exist, or its name is blank.
    too_many_lines = -1,  ///< Of `chfich` only.
};

template <class File>
using Opened = Result<File, OpenError>;

/// How a text file is opened for writing. Reading is mode 1.
enum class WriteMode {
    create = 2,  ///< A new file; an old one is deleted first.
    append = 3,  ///< After the last line; a missing file is created.
};

/// Opens an existing text file for reading.
Opened<platform::TextReader> opensq(std::string_view name);

/// Opens a text file for writing.
Opened<platform::TextWriter> opensq(std::string_view name, WriteMode mode);

/// `opensq` with a negative mode: a failure is fatal (`errfat`).
[[nodiscard]] platform::TextReader opensq_or_stop(std::string_view name);
[[nodiscard]] platform::TextWriter opensq_or_stop(std::string_view name, WriteMode mode);

/// The second name of `opensq`.
template <class... Mode>
[[nodiscard]] auto ouvseq(std::string_view name, Mode... mode) {
    return opensq(name, mode...);
}

/// `opensq` for a caller without an error path: a failure throws `platform::IoError`.
[[nodiscard]] platform::TextReader require_opensq(std::string_view name);
[[nodiscard]] platform::TextWriter require_opensq(std::string_view name, WriteMode mode);

/// Opens an unformatted file for reading; `WF_NOFILE` when it is missing. A file that is there and
/// does not open throws `platform::IoError`.
Result<platform::UnformattedReader> ouvunf(std::string_view name);

/// `ouvunf` for a new file, an old one deleted first. A failure throws `platform::IoError`.
[[nodiscard]] platform::UnformattedWriter ouvunf_create(std::string_view name);

/// Whether the name resolves to an existing file.
[[nodiscard]] bool exific(std::string_view name);

/// The first free unit number. An open file is an object and takes none, so this is the number
/// that every message about a unit shows.
[[nodiscard]] constexpr int iunlib() {
    return 3;
}

/// A constant of the file layer that no program asks for.
[[nodiscard]] constexpr int fichfuns_constant() {
    return 960;
}

}  // namespace fravel::support
