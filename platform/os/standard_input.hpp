// Standard input where it is a file or a pipe, the same on every host.
#pragma once

#include <optional>
#include <string>

namespace fravel::platform {

/// The next line of standard input without its line end, "\n" or "\r\n"; nothing at its end.
[[nodiscard]] std::optional<std::string> read_standard_input_line();

}  // namespace fravel::platform
