// Wildcards, listings and directories. Names are taken as they are, without expansion.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/diagnostics/error_codes.hpp"

namespace fravel::foundation {

struct PathParts {
    std::string_view directory;  ///< With its final separator; empty when the path has none.
    std::string_view last;
};

/// The path cut before its last component.
[[nodiscard]] PathParts dir_split(std::string_view path);

/// The directory without one final separator, the host's separator, and the name.
[[nodiscard]] std::string dir_join(std::string_view directory, std::string_view name);

enum class LetterCase { ignored, significant };

/// Whether the name matches a pattern in which "*" stands for any run of characters and "?" for
/// one, characters of UTF-8 (a byte that is none stands for itself). Ignoring case, letters fold
/// as in names.
[[nodiscard]] bool dir_match(std::string_view pattern, std::string_view name, LetterCase letters);

/// A snapshot of matching names, sorted, and how far it has been read.
struct DirList {
    std::vector<std::string> names;
    std::size_t next = 0;
};

/// The entries that match the last component of `pattern`, whatever their case, each with the
/// pattern's directory in front unless that is ".".
[[nodiscard]] DirList dir_list(std::string_view pattern);

/// The number of names in the listing.
[[nodiscard]] std::size_t dir_list_count(const DirList& list);

/// The next name of the listing; nothing at its end.
[[nodiscard]] std::optional<std::string> dir_list_next(DirList& list);

/// Empties the listing.
void dir_list_free(DirList& list);

/// Whether a file or directory matches `pattern`, as `dir_list` would find it.
[[nodiscard]] bool dir_exists(std::string_view pattern);

/// The last component of the current directory; nothing when it has no separator.
[[nodiscard]] std::optional<std::string> dir_cwd_name();

/// How many separators of the host a normal form of the path opens with: those that open it, up to
/// as many as the host tells apart.
[[nodiscard]] std::size_t leading_separators(std::string_view path);

/// The path with every run of "/" and "\" replaced by one separator of the host, except at its
/// start, where the host may tell two from one (`leading_separators`).
[[nodiscard]] std::string dir_normalize(std::string_view path);

/// Whether the path, normalised or as it is, names a directory.
[[nodiscard]] bool dir_is_dir(std::string_view path);
[[nodiscard]] bool dir_is_dir_raw(std::string_view path);

/// Creates one directory, the path normalised or as it is. A denied access counts as success.
WfError dir_mkdir(std::string_view path);
WfError dir_mkdir_raw(std::string_view path);

/// Creates the directory and its missing parents, except the part before the first separator, which
/// is taken for a drive. Succeeds only when the directory exists afterwards.
WfError dir_mkdir_p(std::string_view path);

}  // namespace fravel::foundation
