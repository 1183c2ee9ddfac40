#include "foundation/workzone/zone_directory.hpp"

#include <optional>

#include "platform/os/process.hpp"

namespace fravel::foundation {
namespace {

std::optional<std::string>& directory_override() {
    static std::optional<std::string> directory;
    return directory;
}

}  // namespace

std::string jrn_get_zone_dir() {
    const std::string directory =
        directory_override().value_or(platform::environment_variable("FRVZONE").value_or(""));
    return directory.empty() ? "." : directory;
}

void jrn_set_zone_dir(std::string_view directory) {
    directory_override() = directory;
}

void jrn_reset_zone_dir() {
    directory_override().reset();
}

bool jrn_zone_dir_overridden() {
    return directory_override().has_value();
}

}  // namespace fravel::foundation
