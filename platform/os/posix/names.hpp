// From the names that callers give to the names that system calls take.
#pragma once

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

namespace fravel::platform::posix {

/// The name with the host's separators. One that holds a zero byte, where the system would cut it,
/// becomes the empty name, which names nothing.
[[nodiscard]] std::string host_name(std::string_view name);

/// The first existing name, in sorted order, that differs from `name` only in the case of its last
/// component, as `same_name_in_any_case` folds it; never `name` itself.
[[nodiscard]] std::optional<std::string> name_in_other_case(const std::string& name);

/// The host name of the file that `name` stands for: itself when it exists, else the first in
/// another case, else itself.
[[nodiscard]] std::string existing_name(std::string_view name);

/// Makes a system call on an existing file: with the name as written and, when there is no such
/// file, with the name in another case. Returns the call's result, negative for a failure.
template <class Call>
[[nodiscard]] int on_existing_file(std::string_view name, Call call) {
    const std::string written = host_name(name);
    const int result = call(written.c_str());
    if (result >= 0 || errno != ENOENT) return result;

    if (const std::optional<std::string> other = name_in_other_case(written)) {
        return call(other->c_str());
    }
    errno = ENOENT;
    return result;
}

}  // namespace fravel::platform::posix
