#include "platform/os/file.hpp"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "platform/os/windows/failure.hpp"
#include "platform/os/windows/names.hpp"

namespace fravel::platform {
namespace {

using windows::failing;

DWORD last_error = ERROR_SUCCESS;

HANDLE as_handle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);  // NOLINT(performance-no-int-to-ptr)
}

struct Opening {
    DWORD rights;
    DWORD disposition;
};

Opening opening(Access access) {
    constexpr DWORD read_write = GENERIC_READ | GENERIC_WRITE;
    switch (access) {
        case Access::read: return {GENERIC_READ, OPEN_EXISTING};
        case Access::update: return {read_write, OPEN_EXISTING};
        case Access::create: return {read_write, CREATE_ALWAYS};
        case Access::update_or_create: return {read_write, OPEN_ALWAYS};
        case Access::create_exclusive: return {read_write, CREATE_NEW};
        // Without the right to write anywhere else, every write goes to the end of the file.
        case Access::append:
            return {GENERIC_READ | FILE_APPEND_DATA | FILE_WRITE_ATTRIBUTES, OPEN_ALWAYS};
    }
    return {0, 0};
}

OVERLAPPED at_offset(std::int64_t offset) {
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    where.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return where;
}

constexpr DWORD most_in_one_call = 1 << 30;

DWORD chunk(std::size_t rest) {
    return static_cast<DWORD>(std::min<std::size_t>(rest, most_in_one_call));
}

/// A write that the system took without a failure and without a byte, as a pipe that does not wait
/// does once it is full, fails with a reason of its own, not with whatever failure went before.
bool took_nothing() {
    ::SetLastError(ERROR_WRITE_FAULT);
    return failing(false);
}

/// Reading or writing at an offset moves the position of the handle, which `File::write` relies
/// on: this puts it back.
class KeptPosition {
public:
    explicit KeptPosition(HANDLE handle) : handle_(handle) {
        kept_ = ::SetFilePointerEx(handle_, LARGE_INTEGER{}, &position_, FILE_CURRENT) != 0;
    }
    KeptPosition(const KeptPosition&) = delete;
    KeptPosition& operator=(const KeptPosition&) = delete;
    ~KeptPosition() {
        if (kept_) ::SetFilePointerEx(handle_, position_, nullptr, FILE_BEGIN);
    }

private:
    HANDLE handle_;
    LARGE_INTEGER position_{};
    bool kept_ = false;
};

}  // namespace

void windows::note_failure() {
    last_error = ::GetLastError();
}

std::optional<File> File::open(std::string_view name, Access access) {
    const Opening how = opening(access);
    // Other processes may read, write, remove and rename the file while it is open here, as on
    // other hosts: a waiter removes a stale lock file, a program replaces a result that a viewer
    // still shows.
    const HANDLE handle = ::CreateFileW(windows::host_name(name).c_str(), how.rights,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, how.disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return failing(std::nullopt);
    return File(reinterpret_cast<std::intptr_t>(handle), std::string(name));
}

File::~File() {
    if (is_open()) ::CloseHandle(as_handle(handle_));
}

std::int64_t File::size() const {
    LARGE_INTEGER size{};
    return ::GetFileSizeEx(as_handle(handle_), &size) != 0 ? size.QuadPart : 0;
}

std::optional<std::size_t> File::read_at(std::int64_t offset, std::span<std::byte> bytes) const {
    const KeptPosition position(as_handle(handle_));
    std::size_t done = 0;
    while (done < bytes.size()) {
        OVERLAPPED where = at_offset(offset + static_cast<std::int64_t>(done));
        DWORD count = 0;
        if (::ReadFile(as_handle(handle_), bytes.data() + done, chunk(bytes.size() - done), &count,
                       &where) == 0) {
            if (::GetLastError() == ERROR_HANDLE_EOF) break;
            return failing(std::nullopt);
        }
        if (count == 0) break;
        done += count;
    }
    return done;
}

bool File::write_at(std::int64_t offset, std::span<const std::byte> bytes) {
    const KeptPosition position(as_handle(handle_));
    for (std::size_t done = 0; done < bytes.size();) {
        OVERLAPPED where = at_offset(offset + static_cast<std::int64_t>(done));
        DWORD count = 0;
        if (::WriteFile(as_handle(handle_), bytes.data() + done, chunk(bytes.size() - done), &count,
                        &where) == 0) {
            return failing(false);
        }
        if (count == 0) return took_nothing();
        done += count;
    }
    return true;
}

bool File::write(std::span<const std::byte> bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        DWORD count = 0;
        if (::WriteFile(as_handle(handle_), bytes.data() + done, chunk(bytes.size() - done), &count,
                        nullptr) == 0) {
            return failing(false);
        }
        if (count == 0) return took_nothing();
        done += count;
    }
    return true;
}

bool File::hold_exclusively() {
    // The whole of any file, however long it grows. The system releases it when the handle closes,
    // and when the process dies.
    OVERLAPPED from_start{};
    if (::LockFileEx(as_handle(handle_), LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD,
                     &from_start) == 0) {
        return failing(false);
    }
    return true;
}

bool File::close() {
    if (!is_open()) return true;
    return ::CloseHandle(as_handle(std::exchange(handle_, closed))) != 0 || failing(false);
}

std::string last_failure() {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, last_error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr) return "system error " + std::to_string(last_error);
    std::string words = windows::utf8(std::wstring_view(text, length));
    ::LocalFree(text);
    // The system ends its words with a full stop and a line end.
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.' ||
                              words.back() == ' ')) {
        words.pop_back();
    }
    return words;
}

bool last_failure_was_name_taken() {
    return last_error == ERROR_FILE_EXISTS || last_error == ERROR_ALREADY_EXISTS;
}

}  // namespace fravel::platform
