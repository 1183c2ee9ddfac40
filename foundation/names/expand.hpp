// The references in a text: $NAME, $(NAME) and ${NAME} for a variable, the same with "?" for a path
// list, "$$" and "??" for the signs themselves.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/diagnostics/error_codes.hpp"
#include "foundation/names/lookup.hpp"

namespace fravel::foundation {

/// Room for any name that the host can open. A `size` counts one character more than the longest
/// text allowed; a longer result is an error, never cut.
inline constexpr std::size_t name_size = 4096;

/// Room for a list of directories, well beyond what the host lets a variable hold.
inline constexpr std::size_t list_size = 1 << 20;

/// A text with its references replaced. With `WF_UNDEFVAR` it holds a stand-in for each undefined
/// one, and with `WF_NOFILE` the name under which the file would be created.
struct [[nodiscard]] Expansion {
    std::string text;
    WfError code = WF_OK;

    /// Whether the text is a result, if only with stand-ins.
    [[nodiscard]] bool is_expanded() const { return code == WF_OK || code == WF_UNDEFVAR; }
};

/// Replaces the references, and those in their values, and drops trailing blanks. After `WF_SYNTAX`
/// or `WF_TOOSMALL`, which is also how a circular definition ends, the text is the one given.
Expansion expand(std::string_view text, std::size_t size, const Definitions& definitions);

/// `expand`, then every run of separators, and "/./", becomes one separator of the host.
Expansion expand_path(std::string_view text, std::size_t size, const Definitions& definitions);

/// The name as `expand_path` leaves it: every run of separators, and "/./", as one separator of the
/// host, except a pair that opens a share where the host has them.
[[nodiscard]] std::string folded_path(std::string_view path);

/// The text as a message quotes it: whole, with "..." after a long one.
[[nodiscard]] std::string quoted_in_message(std::string_view text);

}  // namespace fravel::foundation
