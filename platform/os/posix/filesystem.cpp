#include "platform/os/filesystem.hpp"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>

#include "platform/os/posix/names.hpp"

namespace fravel::platform {

const char path_separator = '/';
const char search_list_separator = ':';
const std::size_t leading_separators_kept = 1;

namespace posix {

std::string host_name(std::string_view name) {
    if (name.find('\0') != std::string_view::npos) return {};
    std::string host(name);
    std::ranges::replace(host, '\\', '/');
    return host;
}

std::optional<std::string> name_in_other_case(const std::string& name) {
    const std::size_t last = name.rfind('/') + 1;
    const std::string directory = name.substr(0, last);
    for (const std::string& entry : directory_entries(directory.empty() ? "." : directory)) {
        if (::strcasecmp(entry.c_str(), name.c_str() + last) == 0) return directory + entry;
    }
    return std::nullopt;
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
    return ::unlink(posix::host_name(name).c_str()) == 0 || errno == ENOENT;
}

bool rename_file(std::string_view from, std::string_view to) {
    const std::string target = posix::host_name(to);
    const auto rename = [&target](const char* host) { return std::rename(host, target.c_str()); };
    return posix::on_existing_file(from, rename) == 0;
}

bool rename_file_unless_taken(std::string_view from, std::string_view to) {
    // A second name for the file is made only where none is, and then the first is removed.
    const std::string source = posix::host_name(from);
    return ::link(source.c_str(), posix::host_name(to).c_str()) == 0 &&
           ::unlink(source.c_str()) == 0;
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
