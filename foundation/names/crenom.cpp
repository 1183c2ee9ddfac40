#include "foundation/names/crenom.hpp"

#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>

#include "foundation/names/forfile.hpp"
#include "platform/io/text.hpp"

namespace fravel::foundation {
namespace {

constexpr std::string_view stem = "outil";
constexpr int toolpaths_per_variant = 10000;

struct LeadingInteger {
    int value;
    std::string_view rest;
};

std::optional<LeadingInteger> leading_integer(std::string_view text) {
    text = platform::trim_left(text);
    if (text.starts_with('+')) text.remove_prefix(1);

    int value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc()) return std::nullopt;
    return LeadingInteger{value, text.substr(end - text.data())};
}

}  // namespace

std::string crenom_number(int toolpath) {
    if (toolpath == 0) return {};

    const std::string base = std::to_string(toolpath % toolpaths_per_variant);
    const int variant = toolpath / toolpaths_per_variant;
    return variant == 0 ? base : base + '.' + std::to_string(variant);
}

std::string crenom_file(int toolpath, std::string_view extension) {
    return std::string(stem) + crenom_number(toolpath) + std::string(extension);
}

std::string crenom_path(int toolpath, std::string_view extension) {
    const std::string_view directory = toolpath == 0 ? "$TMP" : "$FRVZONE";
    return expchaine_path_c(dir_join(directory, crenom_file(toolpath, extension))).text;
}

int crenom_parse(std::string_view name) {
    const std::string_view file = dir_split(name).last;
    const std::size_t at = file.rfind(stem);
    const auto base =
        leading_integer(at == std::string_view::npos ? name : file.substr(at + stem.size()));
    if (!base) return 0;

    const auto variant =
        base->rest.starts_with('.') ? leading_integer(base->rest.substr(1)) : std::nullopt;
    if (!variant) return base->value;

    const std::int64_t toolpath =
        std::int64_t{variant->value} * toolpaths_per_variant + base->value;
    return std::in_range<int>(toolpath) ? static_cast<int>(toolpath) : 0;
}

}  // namespace fravel::foundation
