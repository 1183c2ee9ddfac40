// unite.res: how many entities the work files hold. It is written once they are all complete.
#pragma once

#include <optional>

namespace fravel::surface {

void delete_surface_count();

/// Throws `platform::IoError` when the file cannot be written.
void write_surface_count(int count);

/// Nothing when the file cannot be opened or holds no number.
[[nodiscard]] std::optional<int> read_surface_count();

}  // namespace fravel::surface
