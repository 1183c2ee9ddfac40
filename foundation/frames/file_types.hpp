// The name of each type of file, as a pattern in which the first "*" stands for a stem.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/names/forfile.hpp"

namespace fravel::foundation {

/// 101 to 106 lie in the data directory, the others in the work zone.
enum class FileType : std::int16_t {
    VIEW = 101,
    POINTS,
    CURVES,
    LIMITS,
    AXIS_SYSTEM,
    LEVELS,
    TOOLPATH = 1010,
    EDITED_TOOLPATH,
    TOOL_PARAMETERS,
    TOOL_LIMITS_NAME,
    TOOL_Z_MAX,
    TOOL_LIMITS,
    TOOL_VIEW,
    TOOL_DRILL_POINTS,
    TOOL_LEVELS,
    TOOL_MACHINED_CURVE,
    PART,
    SURFACES,
    FRAVEL_AXIS_SYSTEM,
    RESTMAT_CONTOUR,
    RESTMAT_GRID,
    STOCK,
    HOLDER,
};

/// The type's pattern: its override in the table of file names, else the default; "*" for a code
/// that is no type.
[[nodiscard]] std::string geo_file_pattern(FileType type);

/// What follows the last "." of the pattern; all of it when it has none.
[[nodiscard]] std::string geo_file_ext(FileType type);

/// The expanded name of the file of that type and stem. An empty stem leaves the "*".
Expansion geo_file_name(FileType type, std::string_view stem, std::size_t size = name_size);

}  // namespace fravel::foundation
