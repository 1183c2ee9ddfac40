// Each program's results, held against the closed form of the mould. A check returns one line that
// sums them up, or throws.
#pragma once

#include <string>

namespace fravel::example {

[[nodiscard]] std::string check_surface_file();
[[nodiscard]] std::string check_surface_base();
[[nodiscard]] std::string check_model();
[[nodiscard]] std::string check_limit();
[[nodiscard]] std::string check_passes();
[[nodiscard]] std::string check_collision();

}  // namespace fravel::example
