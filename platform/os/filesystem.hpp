// Names in the file system.
//
// Every function here, and `File::open`, takes "/" and "\" as separators. A name stands for the
// file of that name or, when there is none, for one whose last component differs only in case, as
// on a host where case does not count: what an existence test finds is also what opens, is
// replaced by a creation or a rename and is removed. Only a name that stands for no file makes a
// new one, under the name as written. Directories are spelt as they are, and a file's name never
// stands for a directory in another case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fravel::platform {

/// The separator in the names that the system builds or prints.
extern const char path_separator;

/// What separates the directories of the host's own search lists, such as PATH.
extern const char search_list_separator;

/// Whether double quotes in a search list enclose part of a directory's name, separators of the
/// list included, and belong to no name, as in the host's own lists: true where no name can hold a
/// double quote.
extern const bool search_list_quotes;

/// How many of the separators that open a name stay apart where a run of separators folds into
/// one: two on a host where "\\server\share\..." names a share of another machine (and
/// "\\?\..." a name that the system takes as written), else one.
extern const std::size_t leading_separators_kept;

[[nodiscard]] constexpr bool is_path_separator(char c) {
    return c == '/' || c == '\\';
}

struct FileStatus {
    bool is_directory = false;
    std::int64_t size = 0;      ///< Bytes.
    std::int64_t modified = 0;  ///< Seconds, on the clock of `now_seconds`.
};

/// Nothing when there is no such file or directory.
[[nodiscard]] std::optional<FileStatus> file_status(std::string_view name);

[[nodiscard]] inline bool file_exists(std::string_view name) {
    return file_status(name).has_value();
}

[[nodiscard]] inline bool is_directory(std::string_view name) {
    const std::optional<FileStatus> status = file_status(name);
    return status && status->is_directory;
}

/// Whether both names exist and are one file, through links too.
[[nodiscard]] bool is_same_file(std::string_view a, std::string_view b);

/// Every entry of a directory, "." and ".." included, sorted; none when it cannot be searched.
[[nodiscard]] std::vector<std::string> directory_entries(std::string_view directory);

/// Whether the file was removed; false also when there was none.
[[nodiscard]] bool remove_file(std::string_view name);

enum class Removal { removed, no_such_file, refused };

/// `remove_file`, which tells a name that names nothing from a file that stays, and gives the
/// reason of a refusal to `last_failure`. Only the removal itself can tell: on Windows a file that
/// waits for its deletion until its last holder closes it answers every later question with a
/// refusal, as if it were gone.
[[nodiscard]] Removal remove_file_telling_why(std::string_view name);

/// Makes room for a new file by removing the file that the name stands for: true when it is gone
/// or there was none. Where case counts, a second file of the name in another case may stay, which
/// a new file of the name then replaces when it is closed.
[[nodiscard]] bool vacate_name(std::string_view name);

/// Renames in one step, replacing a file that has the new name.
[[nodiscard]] bool rename_file(std::string_view from, std::string_view to);

/// Renames in one step unless the new name stands for a file, which `last_failure_was_name_taken`
/// then tells. Of programs that do this together, one wins and the others find the name taken.
[[nodiscard]] bool rename_file_unless_taken(std::string_view from, std::string_view to);

enum class DirectoryCreation { created, access_denied, failed };

[[nodiscard]] DirectoryCreation create_directory(std::string_view name);

[[nodiscard]] std::string current_directory();

}  // namespace fravel::platform
