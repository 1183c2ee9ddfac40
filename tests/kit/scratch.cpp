/*
 * Builds the names of files in the scratch directories, the build and the source tree, all by way
 * of `inside`, so that separators are treated alike.
 */
#include "tests/kit/scratch.hpp"

#include <algorithm>

#include "platform/os/filesystem.hpp"
#include "tests/kit/files.hpp"

namespace fravel::kit {

std::string inside(const std::string& directory, std::string_view name) {
    // Only the name has its separators changed; the directory is used as it stands. An empty name
    // adds no separator at the end, so the result is the directory itself.
    return name.empty() ? directory : directory + platform::path_separator + host_separators(name);
}

std::string host_separators(std::string_view name) {
    std::string host(name);
    std::ranges::replace(host, '/', platform::path_separator);
    return host;
}

std::string Scratch::home(std::string_view name) const {
    return inside(root("home"), name);
}

std::string Scratch::zone(std::string_view name) const {
    return inside(root(zone_name_), name);
}

std::string Scratch::tmp(std::string_view name) const {
    return inside(root("tmp"), name);
}

std::string Scratch::root(std::string_view name) const {
    return inside(root_, name);
}

bool Scratch::has_run_marker() const {
    return exists(tmp("erreur.tmp"));
}

std::string program_path(std::string_view program) {
    return inside(BUILD_ROOT "/bin", program);
}

std::string kit_program_path(std::string_view program) {
    return inside(BUILD_ROOT "/tests/kit", program);
}

std::string source_path(std::string_view name) {
    return inside(SOURCE_ROOT, name);
}

}  // namespace fravel::kit
