#include "platform/os/filesystem.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>

#include "platform/os/letter_case.hpp"
#include "platform/os/posix/names.hpp"

namespace fravel::platform {

const char path_separator = '/';
const char search_list_separator = ':';
const bool search_list_quotes = false;
const std::size_t leading_separators_kept = 1;

namespace posix {

std::string host_name(std::string_view name) {
    if (name.find('\0') != std::string_view::npos) return {};
    std::string host(name);
    std::ranges::replace(host, '\\', '/');
    return host;
}

namespace {

/// Whether an entry of a listing is a folder, or a link to one.
bool is_folder(DIR* listing, const dirent& entry) {
    if (entry.d_type == DT_DIR) return true;
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
    struct stat status {};
    return ::fstatat(::dirfd(listing), entry.d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

std::optional<std::string> name_in_other_case(const std::string& name) {
    const std::size_t last = name.rfind('/') + 1;
    const std::string directory = name.substr(0, last);
    const std::string_view wanted = std::string_view(name).substr(last);
    DIR* const listing = ::opendir(directory.empty() ? "." : directory.c_str());
    if (listing == nullptr) return std::nullopt;

    std::optional<std::string> first;
    while (const dirent* const entry = ::readdir(listing)) {
        const std::string_view found = entry->d_name;
        if (found != wanted && same_name_in_any_case(found, wanted) && (!first || found < *first) &&
            !is_folder(listing, *entry)) {
            first = found;
        }
    }
    ::closedir(listing);
    if (!first) return std::nullopt;
    return directory + *first;
}

std::string existing_name(std::string_view name) {
    std::string written = host_name(name);
    if (::access(written.c_str(), F_OK) == 0 || errno != ENOENT) return written;
    return name_in_other_case(written).value_or(written);
}

}  // namespace posix

namespace {

using SystemStatus = struct stat;

std::optional<SystemStatus> system_status(std::string_view name) {
    SystemStatus status{};
    const auto ask = [&status](const char* host) { return ::stat(host, &status); };
    if (posix::on_existing_file(name, ask) != 0) return std::nullopt;
    return status;
}

bool is_same_host_file(const std::string& a, const std::string& b) {
    SystemStatus first{};
    SystemStatus second{};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

/// Whether a name in another case that `name` would stand for, made meanwhile, stands for another
/// file than `made`, which has just been made under `name`.
bool has_other_case_twin(const std::string& name, const std::string& made) {
    const std::optional<std::string> twin = posix::name_in_other_case(name);
    return twin && !is_same_host_file(*twin, made);
}

}  // namespace

std::optional<FileStatus> file_status(std::string_view name) {
    const std::optional<SystemStatus> status = system_status(name);
    if (!status) return std::nullopt;
    return FileStatus{.is_directory = S_ISDIR(status->st_mode),
                      .size = status->st_size,
                      .modified = status->st_mtime};
}

bool is_same_file(std::string_view a, std::string_view b) {
    const std::optional<SystemStatus> first = system_status(a);
    const std::optional<SystemStatus> second = system_status(b);
    return first && second && first->st_dev == second->st_dev && first->st_ino == second->st_ino;
}

std::vector<std::string> directory_entries(std::string_view directory) {
    std::vector<std::string> entries;
    DIR* const listing = ::opendir(posix::host_name(directory).c_str());
    if (listing == nullptr) return entries;
    while (const dirent* const entry = ::readdir(listing)) entries.emplace_back(entry->d_name);
    ::closedir(listing);
    std::ranges::sort(entries);
    return entries;
}

bool remove_file(std::string_view name) {
    return posix::on_existing_file(name, ::unlink) == 0;
}

Removal remove_file_telling_why(std::string_view name) {
    if (remove_file(name)) return Removal::removed;
    return errno == ENOENT || errno == ENOTDIR ? Removal::no_such_file : Removal::refused;
}

bool vacate_name(std::string_view name) {
    // Once the file that the name stood for is gone, a twin in another case may stand for it: a
    // new file of the name replaces that one when it is closed, as it would the one removed.
    return !posix::host_name(name).empty() && (remove_file(name) || errno == ENOENT);
}

bool rename_file(std::string_view from, std::string_view to) {
    // The file that the new name stands for is replaced, unless it is the one renamed, whose name
    // then only changes its case.
    const std::string source = posix::existing_name(from);
    const std::string written = posix::host_name(to);
    std::string target = posix::existing_name(to);
    if (target != written && is_same_host_file(source, target)) target = written;
    return std::rename(source.c_str(), target.c_str()) == 0;
}

bool rename_file_unless_taken(std::string_view from, std::string_view to) {
    // A second name for the file is made only where no file has it, and kept only where none has
    // it in another case either; then the first name goes. Of two programs that made names in
    // different cases at once, each finds the other's and both find the name taken.
    const std::string source = posix::existing_name(from);
    const std::string target = posix::host_name(to);
    if (::link(source.c_str(), target.c_str()) != 0) return false;
    if (has_other_case_twin(target, source)) {
        ::unlink(target.c_str());
        errno = EEXIST;
        return false;
    }
    return ::unlink(source.c_str()) == 0;
}

DirectoryCreation create_directory(std::string_view name) {
    if (::mkdir(posix::host_name(name).c_str(), 0777) == 0) return DirectoryCreation::created;
    return errno == EACCES ? DirectoryCreation::access_denied : DirectoryCreation::failed;
}

std::string current_directory() {
    std::array<char, PATH_MAX> name{};
    return ::getcwd(name.data(), name.size()) != nullptr ? name.data() : ".";
}

}  // namespace fravel::platform
