/*
 * Keeps one integer in a small text file that can be deleted, written afresh and read back.
 */
#include "surface/handover/surface_count.hpp"

#include <string_view>

#include "foundation/records/fichbin.hpp"
#include "support/text/fichfuns.hpp"

namespace fravel::surface {
namespace {

constexpr std::string_view file_name = "$TMP/unite.res";

}  // namespace

void delete_surface_count() {
    // The result is dropped, so a caller does not learn whether a file was removed.
    static_cast<void>(foundation::fb_delete_f(file_name));
}

void write_surface_count(int count) {
    platform::TextWriter file = support::require_opensq(file_name, support::WriteMode::create);
    file.write_list(count);
    file.close();
}

std::optional<int> read_surface_count() {
    support::Opened<platform::TextReader> file = support::opensq(file_name);
    int count = 0;
    // The file is tested first, because try_read needs an open one.
    if (!file || file->try_read(count) != platform::ReadStatus::ok) return std::nullopt;
    return count;
}

}  // namespace fravel::surface
