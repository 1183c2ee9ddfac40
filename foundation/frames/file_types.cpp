/*
 * Turns a file type and a stem into a path. The pattern comes from a setting or else from the
 * table below, the stem replaces its star, and only then are the variables in it expanded.
 * `geo_file_ext` uses the same pattern, so an override changes the extension as well.
 */
#include "foundation/frames/file_types.hpp"

#include <algorithm>
#include <array>

#include "foundation/names/environ.hpp"

namespace fravel::foundation {
namespace {

struct TypeEntry {
    FileType type;
    std::string_view key;
    std::string_view pattern;
};

// The key is the name under which a setting can override the pattern.
constexpr auto file_types = std::to_array<TypeEntry>({
    {FileType::VIEW, "VIEW", "$FRVZONE/$FRVDATA/*.trn"},
    {FileType::POINTS, "POINTS", "$FRVZONE/$FRVDATA/*.pnt"},
    {FileType::CURVES, "CURVES", "$FRVZONE/$FRVDATA/*.crv"},
    {FileType::LIMITS, "LIMITS", "$FRVZONE/$FRVDATA/*.ccv"},
    {FileType::AXIS_SYSTEM, "AXIS_SYSTEM", "$FRVDATA/*.ref"},
    {FileType::LEVELS, "LEVELS", "$FRVZONE/$FRVDATA/*.lev"},
    {FileType::TOOLPATH, "TOOLPATH", "$FRVZONE/*.res"},
    {FileType::EDITED_TOOLPATH, "EDITED_TOOLPATH", "$FRVZONE/*.edt"},
    {FileType::TOOL_PARAMETERS, "TOOL_PARAMETERS", "$FRVZONE/*.par"},
    {FileType::TOOL_LIMITS_NAME, "TOOL_LIMITS_NAME", "$FRVZONE/*.nom"},
    {FileType::TOOL_Z_MAX, "TOOL_Z_MAX", "$FRVZONE/*.zma"},
    {FileType::TOOL_LIMITS, "TOOL_LIMITS", "$FRVZONE/*.lim"},
    {FileType::TOOL_VIEW, "TOOL_VIEW", "$FRVZONE/*.mul"},
    {FileType::TOOL_DRILL_POINTS, "TOOL_DRILL_POINTS", "$FRVZONE/*.per"},
    {FileType::TOOL_LEVELS, "TOOL_LEVELS", "$FRVZONE/*.niv"},
    {FileType::TOOL_MACHINED_CURVE, "TOOL_MACHINED_CURVE", "$FRVZONE/*.cur"},
    {FileType::PART, "PART", "$FRVZONE/basepart.bas"},
    {FileType::SURFACES, "SURFACES", "$FRVZONE/baseface.bas"},
    {FileType::FRAVEL_AXIS_SYSTEM, "FRAVEL_AXIS_SYSTEM", "$FRVZONE/transfo.dat"},
    {FileType::RESTMAT_CONTOUR, "RESTMAT_CONTOUR", "$FRVZONE/restlim.res"},
    {FileType::RESTMAT_GRID, "RESTMAT_GRID", "$FRVZONE/restmat.res"},
    {FileType::STOCK, "STOCK", "$FRVZONE/stock.res"},
    {FileType::HOLDER, "HOLDER", "$FRVZONE/*.hld"},
});

}  // namespace

std::string geo_file_pattern(FileType type) {
    const auto entry = std::ranges::find(file_types, type, &TypeEntry::type);
    if (entry == file_types.end()) return "*";
    // An override that is present but empty counts as none.
    const std::string chosen = env_files_value("Fravel files names", entry->key).value_or("");
    return chosen.empty() ? std::string(entry->pattern) : chosen;
}

std::string geo_file_ext(FileType type) {
    const std::string pattern = geo_file_pattern(type);
    // Without a dot, `rfind` gives `npos`, and adding 1 wraps to 0, so the whole pattern is
    // returned.
    return pattern.substr(pattern.rfind('.') + 1);
}

Expansion geo_file_name(FileType type, std::string_view stem, std::size_t size) {
    std::string name = geo_file_pattern(type);
    // `size` counts a closing null as well, so a name may have at most `size - 1` characters.
    if (name.size() >= size) return {.code = WF_TOOLONG};

    const std::size_t star = name.find('*');
    if (!stem.empty() && star != std::string::npos) {
        // The stem takes the place of one character, so the new length is the sum less 1, and that
        // must stay below `size`. A stem of 3 in a pattern of 14 gives 16 characters and needs a
        // `size` of 17. On failure the text returned is the bare stem.
        if (stem.size() + name.size() > size) return {std::string(stem), WF_TOOLONG};
        name.replace(star, 1, stem);
    }
    return expchaine_path_c(name, size);
}

}  // namespace fravel::foundation
