#include "platform/os/windows/names.hpp"

#include <windows.h>

#include <algorithm>
#include <climits>

#include "platform/os/filesystem.hpp"

namespace fravel::platform {

const std::size_t leading_separators_kept = 2;

}  // namespace fravel::platform

namespace fravel::platform::windows {
namespace {

/// The conversion of a whole text by one of the system's two converters, which say how long the
/// result is when asked with no room for it.
template <class To, class Convert>
To converted(std::size_t size, Convert convert) {
    To result;
    if (size == 0 || size > INT_MAX) return result;
    const int length = convert(nullptr, 0);
    if (length <= 0) return result;
    result.resize(static_cast<std::size_t>(length));
    result.resize(static_cast<std::size_t>(std::max(0, convert(result.data(), length))));
    return result;
}

std::wstring to_wide(std::string_view text, DWORD flags) {
    return converted<std::wstring>(text.size(), [&](wchar_t* out, int room) {
        return ::MultiByteToWideChar(CP_UTF8, flags, text.data(), static_cast<int>(text.size()),
                                     out, room);
    });
}

}  // namespace

bool is_utf8(std::string_view text) {
    return text.empty() || !to_wide(text, MB_ERR_INVALID_CHARS).empty();
}

std::wstring wide(std::string_view text) {
    return to_wide(text, 0);
}

std::string utf8(std::wstring_view text) {
    return converted<std::string>(text.size(), [&](char* out, int room) {
        return ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out,
                                     room, nullptr, nullptr);
    });
}

std::wstring host_name(std::string_view name) {
    if (name.find('\0') != std::string_view::npos || !is_utf8(name)) return {};
    std::wstring host = wide(name);
    std::ranges::replace(host, L'/', L'\\');
    return host;
}

}  // namespace fravel::platform::windows
