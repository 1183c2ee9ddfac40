#pragma once

#include <string>
#include <string_view>

namespace fravel::kit {

/// The full name of a file in a directory; without a name, that of the directory.
[[nodiscard]] std::string inside(const std::string& directory, std::string_view name);

}  // namespace fravel::kit
