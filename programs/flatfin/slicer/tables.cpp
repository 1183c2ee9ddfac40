#include "programs/flatfin/slicer/tables.hpp"

#include "programs/flatfin/slicer/geometry.hpp"

namespace fravel::flatfin {
namespace {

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

void ecpav(SlicerTables& tables, Patch patch) {
    constexpr double margin = 1.0;
    patch.box = widened(patch.box, margin);
    tables.patches.append(patch);
}

}  // namespace fravel::flatfin
