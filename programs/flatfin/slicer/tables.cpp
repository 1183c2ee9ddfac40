/*
 * Builds node lists in the point pool and stores finished patches in their spill table. Points and
 * counts go through the same `count_node`, so a list's count includes both.
 */
#include "programs/flatfin/slicer/tables.hpp"

#include <optional>
#include <string>
#include <utility>

#include "foundation/names/forfile.hpp"
#include "platform/io/stop.hpp"
#include "programs/flatfin/slicer/geometry.hpp"

namespace fravel::flatfin {
namespace {

// Only the first node's handle is kept, taken while the count is still 0. The box is left alone:
// callers widen it with `majbox`.
void count_node(NodeList& list, support::NodeHandle node) {
    if (list.count++ == 0) list.first = node;
}

}  // namespace

void ajpt3(support::PointPool& pool, NodeList& list, Vec3 point) {
    count_node(list, pool.cpoint_new3(point));
}

void ajpt1(support::PointPool& pool, NodeList& list, std::int32_t count) {
    count_node(list, pool.cpoint_new1(count));
}

platform::DirectFile open_spill_file(std::string_view name, std::size_t record_length) {
    const std::string path = foundation::ff_resolve_f(name).text;
    std::optional<platform::DirectFile> file =
        platform::DirectFile::open(path, platform::Access::update_or_create, record_length);
    if (!file) throw platform::IoError(path, "cannot open the file");
    return *std::move(file);
}

void ecpav(SlicerTables& tables, Patch patch) {
    constexpr double margin = 1.0;
    // The patch is a copy, so the caller's box stays as it was.
    patch.box = widened(patch.box, margin);
    tables.patches.append(patch);
}

}  // namespace fravel::flatfin
