#pragma once

#include <string>

namespace fravel::system_tests {

/// The name of a file as the build's own tools, such as CMake, take it. Under an emulator they are
/// programs of the host beneath it, which know nothing of its drives.
[[nodiscard]] std::string name_for_build_tools(const std::string& name);

}  // namespace fravel::system_tests
