/*
 * Builds and reads the names of toolpath files. Stem, number and extension make the bare name,
 * which is joined to $TMP or $FRVZONE and expanded; `crenom_parse` goes the other way and ignores
 * the extension.
 */
#include "foundation/names/crenom.hpp"

#include <cstdint>
#include <utility>

#include "foundation/names/forfile.hpp"
#include "platform/io/scanner.hpp"

namespace fravel::foundation {
namespace {

constexpr std::string_view stem = "outil";
constexpr int toolpaths_per_variant = 10000;

}  // namespace

std::string crenom_number(int toolpath) {
    if (toolpath == 0) return {};

    const std::string base = std::to_string(toolpath % toolpaths_per_variant);
    // Toolpath 30012 gives base 12 and variant 3, hence "12.3"; toolpath 12 gives variant 0 and
    // plain "12".
    const int variant = toolpath / toolpaths_per_variant;
    return variant == 0 ? base : base + '.' + std::to_string(variant);
}

std::string crenom_file(int toolpath, std::string_view extension) {
    return std::string(stem) + crenom_number(toolpath) + std::string(extension);
}

std::string crenom_path(int toolpath, std::string_view extension) {
    const std::string_view directory = toolpath == 0 ? "$TMP" : "$FRVZONE";
    // Only the text is kept, so after a failed expansion the caller gets the name unexpanded.
    return expchaine_path_c(dir_join(directory, crenom_file(toolpath, extension))).text;
}

int crenom_parse(std::string_view name) {
    const std::string_view file = dir_split(name).last;
    // Without the stem the name is read from its start, so "12.3" gives 30012 just as
    // "outil12.3.par" does.
    const std::size_t at = file.rfind(stem);
    platform::Scanner number(at == std::string_view::npos ? name : file.substr(at + stem.size()));
    const int base = number.integer().value_or(0);
    if (!number.rest().starts_with('.')) return base;

    const std::int64_t variant = platform::Scanner(number.rest().substr(1)).integer().value_or(0);
    const std::int64_t toolpath = variant * toolpaths_per_variant + base;
    // A toolpath beyond the range of int counts as none.
    return std::in_range<int>(toolpath) ? static_cast<int>(toolpath) : 0;
}

}  // namespace fravel::foundation
