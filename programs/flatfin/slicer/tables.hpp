// What the slicer keeps of the part, in the calculation frame. Grids and curves hold tool-centre
// points: where the centre of the tool's corner circle is on its axis when the tool touches the
// surface. Outlines hold points of the part itself, and the tool is placed around them later.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/space/box.hpp"
#include "foundation/space/separator.hpp"
#include "platform/io/direct_file.hpp"
#include "programs/flatfin/slicer/gbtool.hpp"
#include "support/containers/cpoint.hpp"

namespace fravel::flatfin {

/// Whether a node of a grid or curve stands for no point.
[[nodiscard]] constexpr bool is_gap(Vec3 node) {
    return is_separator(node.x) || is_separator(node.z);
}

/// A list being built in the point pool.
struct NodeList {
    support::NodeHandle first = support::null_node;
    std::int32_t count = 0;
    Box2 box{{separator, -separator}, {separator, -separator}};
};

/// Appends a point to a list.
void ajpt3(support::PointPool& pool, NodeList& list, Vec3 point);

/// Appends a count to a list.
void ajpt1(support::PointPool& pool, NodeList& list, std::int32_t count);

/// Widens the box of a list by a point.
inline void majbox(NodeList& list, Vec3 point) {
    list.box.include(point.xy());
}

/// A piece of a grid or of an outline, as a record of $TMP/tec.tmp holds it.
struct Patch {
    Box2 box;
    float reserved = 0;
    std::int32_t row_length = 0;  ///< For an outline, all its nodes.
    std::int32_t rows = 0;        ///< 0 for an outline.
    support::NodeHandle first = support::null_node;
    std::int32_t tool = 0;  ///< 0 for a grid.
};

/// Polylines, each a count and so many points, up to a count of 0. A record of $TMP/ftp3.tmp.
struct CurveGroup {
    Box2 box;
    support::NodeHandle first = support::null_node;
};

/// Opens a spill file by a name with variables, as it is or new. A failure throws
/// `platform::IoError`.
[[nodiscard]] platform::DirectFile open_spill_file(std::string_view name,
                                                   std::size_t record_length);

/// A table of plain entries, numbered from 1, whose first `in_memory` are held in memory. Each
/// later one is the record of its number in a file.
template <class Entry>
class SpillTable {
public:
    SpillTable(std::string_view name, std::size_t record_length, std::int64_t in_memory)
        : file_(open_spill_file(name, record_length)), in_memory_(in_memory) {}

    [[nodiscard]] std::int64_t size() const { return size_; }

    void append(const Entry& entry) {
        if (++size_ <= in_memory_) {
            entries_.push_back(entry);
        } else {
            file_.write(size_, entry);
        }
    }

    [[nodiscard]] Entry at(std::int64_t number) const {
        if (number <= in_memory_) return entries_.at(static_cast<std::size_t>(number - 1));
        Entry entry;
        file_.read(number, "an entry of the slicer's table", entry);
        return entry;
    }

private:
    mutable platform::DirectFile file_;  ///< Reading moves its buffer.
    std::int64_t in_memory_;
    std::int64_t size_ = 0;
    std::vector<Entry> entries_;
};

struct SlicerTables {
    support::PointPool pool;
    SpillTable<CurveGroup> curve_groups{"$TMP/ftp3.tmp", 20, 100000};
    SpillTable<Patch> patches{"$TMP/tec.tmp", 48, 79999};  ///< The grids, then the outlines.
    std::int64_t grid_patch_count = 0;
    ToolTable tools;
};

/// Stores a patch, with its box widened by 1.
void ecpav(SlicerTables& tables, Patch patch);

/// The patch of that number, from 1.
[[nodiscard]] inline Patch lipav(const SlicerTables& tables, std::int64_t number) {
    return tables.patches.at(number);
}

/// Stores a curve group.
inline void ecgrp(SlicerTables& tables, const CurveGroup& group) {
    tables.curve_groups.append(group);
}

}  // namespace fravel::flatfin
