#include "platform/os/filesystem.hpp"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "platform/os/process.hpp"
#include "platform/os/windows/failure.hpp"
#include "platform/os/windows/names.hpp"

namespace fravel::platform {

const char path_separator = '\\';
const char search_list_separator = ';';
const bool search_list_quotes = true;

namespace {

using windows::failing;
using windows::host_name;

/// FILETIME counts tenths of microseconds since 1601; the clock of `now_seconds` counts seconds
/// since 1970.
std::int64_t seconds_since_1970(FILETIME time) {
    constexpr std::int64_t ticks_per_second = 10'000'000;
    constexpr std::int64_t ticks_from_1601_to_1970 = 116'444'736'000'000'000;
    const auto ticks = static_cast<std::int64_t>((std::uint64_t{time.dwHighDateTime} << 32) |
                                                 std::uint64_t{time.dwLowDateTime});
    return (ticks - ticks_from_1601_to_1970) / ticks_per_second;
}

/// A handle that closes itself.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (is_open()) ::CloseHandle(handle_);
    }
    [[nodiscard]] bool is_open() const { return handle_ != INVALID_HANDLE_VALUE; }
    [[nodiscard]] HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

/// The identity of a file, the same through every name it has.
std::optional<BY_HANDLE_FILE_INFORMATION> identity(std::string_view name) {
    // No rights at all: only the file's own information is asked for. A directory opens only so.
    const Handle file(::CreateFileW(host_name(name).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file.is_open() || ::GetFileInformationByHandle(file.get(), &information) == 0) {
        return std::nullopt;
    }
    return information;
}

/// The pattern that the search of a directory takes for all its entries. "C:" names the current
/// directory of drive C, and "C:\" its root.
std::wstring all_entries_of(std::string_view directory) {
    std::wstring pattern = host_name(directory);
    if (pattern.empty()) return pattern;
    if (!pattern.ends_with(L'\\') && !pattern.ends_with(L':')) pattern += L'\\';
    return pattern + L'*';
}

/// A name beside `name` that no other file has, to take a file out of the way under.
std::wstring name_aside(const std::wstring& name) {
    static std::atomic<unsigned> count = 0;
    return name + L".~" + std::to_wstring(process_id()) + L'-' + std::to_wstring(++count);
}

/// Gives an open file another name in its directory.
bool rename_open_file(HANDLE file, const std::wstring& name) {
    const std::size_t name_bytes = name.size() * sizeof(wchar_t);
    std::vector<std::byte> information(sizeof(FILE_RENAME_INFO) + name_bytes);
    auto* const rename = reinterpret_cast<FILE_RENAME_INFO*>(information.data());
    rename->FileNameLength = static_cast<DWORD>(name_bytes);
    std::memcpy(rename->FileName, name.data(), name_bytes);
    return ::SetFileInformationByHandle(file, FileRenameInfo, rename,
                                        static_cast<DWORD>(information.size())) != 0;
}

bool is_missing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

/// Removes a file at once: one that another process holds open keeps its name until it is closed,
/// so it is renamed out of the way first, which frees the name for a new file. It is deleted when
/// this handle closes, which the system does too for a process that dies on the way: a program
/// killed between the two steps leaves no file aside.
bool remove_host_file(const std::wstring& name) {
    DWORD refusal = ERROR_SUCCESS;
    {
        const Handle file(::CreateFileW(
            name.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        // The system's own refusal, such as that of a file that is read only, gives the reason.
        if (!file.is_open()) return ::DeleteFileW(name.c_str()) != 0 || failing(false);
        if (rename_open_file(file.get(), name_aside(name))) return true;
        refusal = ::GetLastError();
    }
    // A file that cannot move keeps its name until the last of those that hold it closes it: the
    // name is not free for a new file until then.
    if (::GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES &&
        is_missing(::GetLastError())) {
        return true;
    }
    ::SetLastError(refusal);
    return failing(false);
}

}  // namespace

std::optional<FileStatus> file_status(std::string_view name) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (::GetFileAttributesExW(host_name(name).c_str(), GetFileExInfoStandard, &data) == 0) {
        return failing(std::nullopt);
    }
    return FileStatus{.is_directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                      .size = static_cast<std::int64_t>((std::uint64_t{data.nFileSizeHigh} << 32) |
                                                        data.nFileSizeLow),
                      .modified = seconds_since_1970(data.ftLastWriteTime)};
}

bool is_same_file(std::string_view a, std::string_view b) {
    const auto first = identity(a);
    const auto second = identity(b);
    return first && second && first->dwVolumeSerialNumber == second->dwVolumeSerialNumber &&
           first->nFileIndexHigh == second->nFileIndexHigh &&
           first->nFileIndexLow == second->nFileIndexLow;
}

std::vector<std::string> directory_entries(std::string_view directory) {
    std::vector<std::string> entries;
    const std::wstring pattern = all_entries_of(directory);
    if (pattern.empty()) return entries;

    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        // An empty directory has "." and "..", except the root of a drive, which has neither.
        if (::GetLastError() != ERROR_FILE_NOT_FOUND) return entries;
    } else {
        do {
            entries.push_back(windows::utf8(found.cFileName));
        } while (::FindNextFileW(search, &found) != 0);
        ::FindClose(search);
    }
    for (const std::string_view link : {".", ".."}) {
        if (std::ranges::count(entries, link) == 0) entries.emplace_back(link);
    }
    std::ranges::sort(entries);
    return entries;
}

bool remove_file(std::string_view name) {
    return remove_host_file(host_name(name));
}

Removal remove_file_telling_why(std::string_view name) {
    if (remove_file(name)) return Removal::removed;
    return is_missing(::GetLastError()) ? Removal::no_such_file : Removal::refused;
}

bool vacate_name(std::string_view name) {
    const std::wstring host = host_name(name);
    if (host.empty()) return false;
    if (::GetFileAttributesW(host.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return is_missing(::GetLastError()) || failing(false);
    }
    return remove_host_file(host);
}

bool rename_file(std::string_view from, std::string_view to) {
    const std::wstring source = host_name(from);
    const std::wstring target = host_name(to);
    if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return true;

    // A file that another process holds open cannot be replaced in one step, but it can be taken
    // out of the way. The source must exist for that to be worth it.
    const DWORD error = ::GetLastError();
    const bool target_is_held = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
    if (!target_is_held || ::GetFileAttributesW(source.c_str()) == INVALID_FILE_ATTRIBUTES ||
        !remove_host_file(target)) {
        ::SetLastError(error);
        return failing(false);
    }
    return ::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0 ||
           failing(false);
}

bool rename_file_unless_taken(std::string_view from, std::string_view to) {
    return ::MoveFileExW(host_name(from).c_str(), host_name(to).c_str(), 0) != 0 || failing(false);
}

DirectoryCreation create_directory(std::string_view name) {
    if (::CreateDirectoryW(host_name(name).c_str(), nullptr) != 0)
        return DirectoryCreation::created;
    windows::note_failure();
    return ::GetLastError() == ERROR_ACCESS_DENIED ? DirectoryCreation::access_denied
                                                   : DirectoryCreation::failed;
}

std::string current_directory() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetCurrentDirectoryW(static_cast<DWORD>(name.size()), name.data());
        if (length == 0) return ".";
        if (length < name.size()) {
            name.resize(length);
            return windows::utf8(name);
        }
        name.resize(length);
    }
}

}  // namespace fravel::platform
