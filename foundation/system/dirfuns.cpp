#include "foundation/system/dirfuns.hpp"

#include <algorithm>

#include "platform/io/text.hpp"
#include "platform/os/filesystem.hpp"
#include "platform/os/letter_case.hpp"

namespace fravel::foundation {
namespace {

using platform::is_path_separator;
using platform::path_separator;

constexpr std::size_t npos = std::string_view::npos;

/// The bytes that a character of a pattern and the character of a name that it stands for take.
struct MatchedLengths {
    std::size_t in_pattern;
    std::size_t in_name;
};

/// Whether the first character of `pattern`, which is no star, stands for the first of `name`,
/// which is not empty. "?" is below 0x80, where a byte of UTF-8 is a character of its own.
std::optional<MatchedLengths> first_stands_for(std::string_view pattern, std::string_view name,
                                               LetterCase letters) {
    if (pattern.empty()) return std::nullopt;
    const platform::NameCharacter wanted = platform::first_character(pattern);
    const platform::NameCharacter found = platform::first_character(name);
    const bool matches = wanted.unit == '?' || wanted.unit == found.unit ||
                         (letters == LetterCase::ignored && platform::name_capital(wanted.unit) ==
                                                                platform::name_capital(found.unit));
    if (!matches) return std::nullopt;
    return MatchedLengths{wanted.length, found.length};
}

/// Exact in case: what lies in a directory does not open through another spelling of its name.
bool can_be_entered(std::string_view directory) {
    return !directory.empty() && platform::is_directory(dir_join(directory, "."));
}

}  // namespace

PathParts dir_split(std::string_view path) {
    const std::size_t separator = path.find_last_of("/\\");
    const std::size_t start = separator == npos ? 0 : separator + 1;
    return {path.substr(0, start), path.substr(start)};
}

std::string dir_join(std::string_view directory, std::string_view name) {
    if (!directory.empty() && is_path_separator(directory.back())) directory.remove_suffix(1);
    return std::string(directory) + path_separator + std::string(name);
}

bool dir_match(std::string_view pattern, std::string_view name, LetterCase letters) {
    // Only the latest star ever has to take more: it can make up for any choice of an earlier one.
    std::size_t after_star = npos;
    std::size_t run_end = 0;
    std::size_t p = 0;
    for (std::size_t n = 0; n < name.size();) {
        if (p < pattern.size() && pattern[p] == '*') {
            after_star = ++p;
            run_end = n;
        } else if (const auto taken =
                       first_stands_for(pattern.substr(p), name.substr(n), letters)) {
            p += taken->in_pattern;
            n += taken->in_name;
        } else if (after_star != npos) {
            p = after_star;
            run_end += platform::first_character(name.substr(run_end)).length;
            n = run_end;
        } else {
            return false;
        }
    }
    return pattern.find_first_not_of('*', p) == npos;
}

DirList dir_list(std::string_view pattern) {
    const auto [directory, wanted] = dir_split(platform::trim_left(pattern));
    if (wanted.empty()) return {};

    std::string prefix = dir_normalize(directory);
    if (prefix == dir_join(".", "")) prefix.clear();

    DirList list;
    for (const std::string& entry : platform::directory_entries(prefix + '.')) {
        if (dir_match(wanted, entry, LetterCase::ignored)) list.names.push_back(prefix + entry);
    }
    return list;
}

std::size_t dir_list_count(const DirList& list) {
    return list.names.size();
}

std::optional<std::string> dir_list_next(DirList& list) {
    if (list.next >= list.names.size()) return std::nullopt;
    return list.names[list.next++];
}

void dir_list_free(DirList& list) {
    list = {};
}

bool dir_exists(std::string_view pattern) {
    pattern = platform::trim_left(pattern);
    const std::string_view wanted = dir_split(pattern).last;
    if (wanted.find_first_of("*?") != npos) return !dir_list(pattern).names.empty();
    return !wanted.empty() && platform::file_exists(pattern);
}

std::optional<std::string> dir_cwd_name() {
    const std::string current = platform::current_directory();
    const auto [directory, last] = dir_split(current);
    if (directory.empty()) return std::nullopt;
    return std::string(last);
}

std::size_t leading_separators(std::string_view path) {
    const std::size_t lead = std::min(path.find_first_not_of("/\\"), path.size());
    return std::min(lead, platform::leading_separators_kept);
}

std::string dir_normalize(std::string_view path) {
    std::string normal(leading_separators(path), path_separator);
    path.remove_prefix(std::min(path.find_first_not_of("/\\"), path.size()));
    for (const char c : path) {
        if (!is_path_separator(c)) {
            normal += c;
        } else if (!normal.ends_with(path_separator)) {
            normal += path_separator;
        }
    }
    return normal;
}

bool dir_is_dir(std::string_view path) {
    return dir_is_dir_raw(dir_normalize(path));
}

bool dir_is_dir_raw(std::string_view path) {
    return platform::is_directory(path);
}

WfError dir_mkdir(std::string_view path) {
    return dir_mkdir_raw(dir_normalize(path));
}

WfError dir_mkdir_raw(std::string_view path) {
    const bool failed = platform::create_directory(path) == platform::DirectoryCreation::failed;
    return failed ? WF_ERROR : WF_OK;
}

WfError dir_mkdir_p(std::string_view path) {
    const std::string whole = dir_normalize(path);
    if (can_be_entered(whole)) return WF_OK;

    // A single creation may fail because the directory is there, or another process was quicker:
    // only the outcome counts.
    std::size_t end = whole.find(path_separator);
    do {
        if (end != npos) end = whole.find(path_separator, end + 1);
        static_cast<void>(dir_mkdir_raw(whole.substr(0, end)));
    } while (end != npos);
    return can_be_entered(whole) ? WF_OK : WF_ERROR;
}

}  // namespace fravel::foundation
