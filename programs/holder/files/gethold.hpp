// The holder description file outil<N>.hld. It holds a cylinder,
//
//     #2 <radius> <length>
//
// or a profile that is turned about the tool axis,
//
//     #1 <count>
//     <radius> <height>      (count lines)
//
// Every reader multiplies the lengths by `scale`, and yields nothing when it fails.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/space/vec.hpp"
#include "platform/io/text_file.hpp"

namespace fravel::holder {

/// The kinds of holder, by their tag.
enum class HolderType { profile = 1, cylinder = 2 };

/// A line that holds a "#": the number after it, 0 without one, and the text after the number.
struct Tag {
    int number = 0;
    std::string text;
};

struct Cylinder {
    float radius = 0;
    float length = 0;
};

/// The points of a profile: x is the radius, y the height above the first point.
using Profile = Polyline;

/// A profile as two columns.
struct ProfileColumns {
    std::vector<float> radii;
    std::vector<float> heights;

    [[nodiscard]] Profile pairs() const;
};

/// The next tag line; nothing at the end of the file.
[[nodiscard]] std::optional<Tag> gethold_tag(platform::TextReader& file);

/// The kind of holder that the first tag 1 or 2 announces.
[[nodiscard]] std::optional<HolderType> gethold_type(std::string_view name);

/// The cylinder, whose sizes must be positive. A tag of 0 or less ends the search for it.
[[nodiscard]] std::optional<Cylinder> gethold_cylinder(std::string_view name, double scale);

/// The profile, moved so that it begins at (0, 0). A negative tag ends the search for it.
[[nodiscard]] std::optional<ProfileColumns> gethold_profile(std::string_view name, double scale);

/// `gethold_profile` as (radius, height) pairs.
[[nodiscard]] std::optional<Profile> gethold_pairs(std::string_view name, double scale);

/// The number of points up to the last one of the largest radius.
[[nodiscard]] std::size_t profile_length(std::span<const float> radii);

/// The expanded name of a toolpath's file in the work zone.
[[nodiscard]] std::string gethold_path(int toolpath, std::string_view extension);

/// The readers above, on the holder description of a toolpath.
[[nodiscard]] std::optional<HolderType> gethold_type_n(int toolpath);
[[nodiscard]] std::optional<Cylinder> gethold_cylinder_n(int toolpath, double scale);
[[nodiscard]] std::optional<ProfileColumns> gethold_profile_n(int toolpath, double scale);
[[nodiscard]] std::optional<Profile> gethold_pairs_n(int toolpath, double scale);

}  // namespace fravel::holder
