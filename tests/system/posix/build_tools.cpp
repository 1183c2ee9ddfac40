/*
 * Returns the name unchanged, as build tools here need no translation.
 */
#include "tests/system/build_tools.hpp"

namespace fravel::system_tests {

std::string name_for_build_tools(const std::string& name) {
    return name;
}

}  // namespace fravel::system_tests
