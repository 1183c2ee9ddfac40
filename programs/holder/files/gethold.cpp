/*
 * Reads a holder description by looking for its tag lines and scaling the numbers that belong to
 * them. The tag search moves the reader forward, so a profile's points are read from the same
 * reader, right behind their tag. Readers that take a name open the file anew on each call, and
 * those that take a toolpath number only work out the name first.
 */
#include "programs/holder/files/gethold.hpp"

#include <cmath>

#include "foundation/names/crenom.hpp"
#include "foundation/names/forfile.hpp"
#include "foundation/space/separator.hpp"
#include "platform/io/scanner.hpp"
#include "platform/io/text.hpp"

namespace fravel::holder {
namespace {

using platform::TextReader;

/// The text of the first tag of that type, unless a tag below `lowest_passed` comes before it.
std::optional<std::string> find_tag(TextReader& file, HolderType type, int lowest_passed) {
    // Tags of other types are passed as long as they are not too low. With a limit of 1, "#1 5" is
    // passed on the way to "#2 10 80", but a "#" without a number counts as 0 and ends the search.
    for (auto tag = gethold_tag(file); tag && tag->number >= lowest_passed;
         tag = gethold_tag(file)) {
        if (tag->number == static_cast<int>(type)) return tag->text;
    }
    return std::nullopt;
}

std::optional<Vec2> read_pair(std::string_view text, double scale) {
    platform::Scanner scanner(text);
    const std::optional<double> first = scanner.real();
    const std::optional<double> second = scanner.real();
    if (!first || !second) return std::nullopt;

    const Vec2d pair = scale * Vec2d(*first, *second);
    // Judged while still in `double`, before the pair is narrowed to `float`.
    return is_plausible(pair) ? std::optional(Vec2(pair)) : std::nullopt;
}

void start_at_zero(std::vector<float>& column) {
    constexpr float negligible = 0.001F;
    // A copy, because the loop overwrites the front as well. 5, 7, 9 become 0, 2, 4; with 0.0005,
    // 2 only the first value changes, to exactly 0. The column must not be empty.
    const float first = column.front();
    if (std::abs(first) > negligible) {
        for (float& value : column) value -= first;
    }
    column.front() = 0;
}

std::string description_of(int toolpath) {
    return foundation::crenom_path(toolpath, ".hld");
}

}  // namespace

Profile ProfileColumns::pairs() const {
    Profile points;
    // Both columns must be equally long; gethold_profile fills them together.
    for (std::size_t i = 0; i < radii.size(); ++i) points.emplace_back(radii[i], heights[i]);
    return points;
}

std::optional<Tag> gethold_tag(TextReader& file) {
    while (const std::optional<std::string_view> line = file.next_line()) {
        const std::size_t mark = line->find('#');
        if (mark == std::string_view::npos) continue;

        const std::string_view after_mark = line->substr(mark + 1);
        platform::Scanner scanner(after_mark);
        const std::optional<int> number = scanner.integer();
        // "#2 10 80" gives 2 and "10 80"; "# steel" gives 0 and "steel".
        return Tag{number.value_or(0),
                   std::string(platform::trim(number ? scanner.rest() : after_mark))};
    }
    return std::nullopt;
}

std::optional<HolderType> gethold_type(std::string_view name) {
    std::optional<TextReader> file = TextReader::open(name);
    if (!file) return std::nullopt;
    while (const std::optional<Tag> tag = gethold_tag(*file)) {
        // The enumeration is based on `int`, so the cast holds for other numbers too. They are
        // passed over, negative ones included, unlike in `find_tag`.
        const auto type = static_cast<HolderType>(tag->number);
        if (type == HolderType::profile || type == HolderType::cylinder) return type;
    }
    return std::nullopt;
}

std::optional<Cylinder> gethold_cylinder(std::string_view name, double scale) {
    std::optional<TextReader> file = TextReader::open(name);
    if (!file) return std::nullopt;
    const std::optional<Vec2> sizes =
        read_pair(find_tag(*file, HolderType::cylinder, 1).value_or(""), scale);
    // The sign is judged after scaling, so a scale of 0 yields no cylinder either.
    if (!sizes || sizes->x <= 0 || sizes->y <= 0) return std::nullopt;
    return Cylinder{.radius = sizes->x, .length = sizes->y};
}

std::optional<ProfileColumns> gethold_profile(std::string_view name, double scale) {
    std::optional<TextReader> file = TextReader::open(name);
    if (!file) return std::nullopt;
    const std::string count_text = find_tag(*file, HolderType::profile, 0).value_or("");
    const int count = platform::Scanner(count_text).integer().value_or(0);
    // From here on there is at least one point, which `start_at_zero` needs.
    if (count < 1) return std::nullopt;

    ProfileColumns profile;
    for (int i = 0; i < count; ++i) {
        // The points must fill the `count` lines directly after the tag; one that cannot be read
        // discards the whole profile.
        const std::optional<Vec2> point = read_pair(file->next_line().value_or(""), scale);
        if (!point) return std::nullopt;
        profile.radii.push_back(point->x);
        profile.heights.push_back(point->y);
    }
    start_at_zero(profile.radii);
    start_at_zero(profile.heights);
    return profile;
}

std::optional<Profile> gethold_pairs(std::string_view name, double scale) {
    const std::optional<ProfileColumns> profile = gethold_profile(name, scale);
    return profile ? std::optional(profile->pairs()) : std::nullopt;
}

std::size_t profile_length(std::span<const float> radii) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < radii.size(); ++i) {
        // `radii[length - 1]` is the largest radius so far, and `>=` lets a later equal one win:
        // 5, 8, 8, 3 gives 3. No radii give 0.
        if (length == 0 || radii[i] >= radii[length - 1]) length = i + 1;
    }
    return length;
}

std::string gethold_path(int toolpath, std::string_view extension) {
    return foundation::expchaine_path_c("$FRVZONE\\" + foundation::crenom_file(toolpath, extension))
        .text;
}

std::optional<HolderType> gethold_type_n(int toolpath) {
    return gethold_type(description_of(toolpath));
}

std::optional<Cylinder> gethold_cylinder_n(int toolpath, double scale) {
    return gethold_cylinder(description_of(toolpath), scale);
}

std::optional<ProfileColumns> gethold_profile_n(int toolpath, double scale) {
    return gethold_profile(description_of(toolpath), scale);
}

std::optional<Profile> gethold_pairs_n(int toolpath, double scale) {
    return gethold_pairs(description_of(toolpath), scale);
}

}  // namespace fravel::holder
