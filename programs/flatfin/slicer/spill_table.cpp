/*
 * Turns a spill file's name into a path and opens it for direct access.
 */
#include "programs/flatfin/slicer/spill_table.hpp"

#include <optional>
#include <string>
#include <utility>

#include "foundation/names/forfile.hpp"
#include "platform/io/stop.hpp"

namespace fravel::flatfin {

platform::DirectFile open_spill_file(std::string_view name, std::size_t record_length) {
    const std::string path = foundation::ff_resolve_f(name).text;
    std::optional<platform::DirectFile> file =
        platform::DirectFile::open(path, platform::Access::update_or_create, record_length);
    // The error carries the resolved path, not the name with its variables.
    if (!file) throw platform::IoError(path, "cannot open the file");
    return *std::move(file);
}

}  // namespace fravel::flatfin
