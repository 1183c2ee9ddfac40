// The records of the surface base. Every field is a real; integers are read back rounded.
#pragma once

#include <array>

#include "foundation/space/box.hpp"
#include "foundation/space/separator.hpp"
#include "foundation/space/vec.hpp"

namespace fravel::support {

/// Record 1 of basepart.bas is its header, 2 to 9 are reserved, and the entities follow.
inline constexpr int header_record = 1;
inline constexpr int first_entity_record = 10;

/// 8 to 11 are also the field of an entity that points into the file, and the field of the header
/// that counts its records.
enum class SideFileKind {
    display_polylines = 8,    ///< basevisu.bas
    machining_polylines = 9,  ///< baseusib.bas
    machining_patches = 10,   ///< baseusis.bas
    display_faces = 11,       ///< baseface.bas
    boxes = 12,               ///< basedim.bas
};

enum class EntityKind { surface = 1, limit_curve = 2 };

/// The fields of an entity, numbered from 1.
namespace entity_field {
inline constexpr int kind = 1;
inline constexpr int state = 3;
inline constexpr int registration = 4;
inline constexpr int group_and_type = 5;  ///< Group x 1000 + type.
inline constexpr int exclusion = 6;
inline constexpr int allowance = 7;  ///< As the surface file gives it: not scaled.
inline constexpr int patches_high = 10;
inline constexpr int patches_low = 12;
}  // namespace entity_field

/// The fields of the header, besides the counts of the side files.
namespace header_field {
inline constexpr int record_count = 1;
inline constexpr int surface_count = 2;
inline constexpr int limit_curve_count = 3;
}  // namespace header_field

/// Values of the state field.
inline constexpr int entity_active = 1;
inline constexpr int entity_without_box = 2;
inline constexpr int entity_withdrawn = 3;

/// The value of the exclusion field for a surface that is shown but not machined.
inline constexpr int not_machined = 3;

/// The nearest integer, halves away from zero; the nearest that an `int` holds for any other real.
[[nodiscard]] int rounded(float value);

/// A record number of baseusis.bas, which outgrows the precision of one real, as fields 10 and 12.
struct SplitNumber {
    float high = 0;
    float low = 0;

    friend constexpr bool operator==(SplitNumber, SplitNumber) = default;
};

/// Splits a record number.
[[nodiscard]] SplitNumber gbdecp(int number);

/// Joins a record number.
[[nodiscard]] int gbrecp(SplitNumber number);

/// A record of basepart.bas.
struct BaseRecord {
    std::array<float, 12> fields{};

    /// The field of that number, from 1.
    [[nodiscard]] float field(int number) const { return fields.at(number - 1); }
    [[nodiscard]] float& field(int number) { return fields.at(number - 1); }

    /// The field rounded; field 10 joined with field 12.
    [[nodiscard]] int integer(int number) const;

    /// Where an entity's list begins in a side file; 0 when it has none.
    [[nodiscard]] int first_record(SideFileKind kind) const {
        return integer(static_cast<int>(kind));
    }

    [[nodiscard]] float allowance() const { return field(entity_field::allowance); }
    [[nodiscard]] bool is_active() const { return integer(entity_field::state) == entity_active; }
    [[nodiscard]] bool is_excluded() const {
        return integer(entity_field::exclusion) == not_machined;
    }

    /// Whether an entity is a surface that the machining programs take.
    [[nodiscard]] bool is_machined_surface() const {
        return field(entity_field::kind) == static_cast<float>(EntityKind::surface) &&
               field(entity_field::state) == entity_active &&
               field(entity_field::exclusion) != not_machined;
    }
};

using BaseHeader = BaseRecord;
using EntityRecord = BaseRecord;

/// A record of a side file: a point or direction in the CAD frame, a marker, a code or counts.
using SidePoint = Vec3;

/// The record that ends every list.
inline constexpr SidePoint list_terminator(end_of_list, end_of_list, end_of_list);

[[nodiscard]] constexpr bool is_terminator(SidePoint record) {
    return record.x == end_of_list;
}

/// Whether a record of a display list stands where a point would and is none.
[[nodiscard]] constexpr bool is_display_marker(SidePoint record) {
    return is_separator(record.x) || is_separator(record.z);
}

/// A record of basedim.bas, in the CAD frame.
using EntityBox = Box;

/// False for the record of an entity that has no box.
[[nodiscard]] constexpr bool is_usable(const EntityBox& box) {
    return box.x.min >= -separator_threshold && box.x.min <= separator_threshold;
}

}  // namespace fravel::support
