// Toolpath files and holder descriptions, written and read without the code under test.
#pragma once

#include <string>
#include <vector>

#include "foundation/space/vec.hpp"

namespace fravel::kit {

/// The code of a location whose arriving move is not cut.
inline constexpr int uncut = -1005;

struct CutterLocation {
    Vec3d position;
    int code = 1;

    friend bool operator==(const CutterLocation&, const CutterLocation&) = default;
};

struct Toolpath {
    std::vector<CutterLocation> locations;
    double header_value = 0;
    int swap = 0;  ///< Other than 0: the file gives y before x.
    int first_integer = 0;
    int second_integer = 0;
};

/// Writes a toolpath file, such as `scratch.zone("outil7.res")`.
void write_toolpath(const std::string& name, const Toolpath& toolpath);

/// Reads a toolpath file, every line of which must hold four values.
[[nodiscard]] Toolpath read_toolpath(const std::string& name);

/// Write a holder description, such as `scratch.zone("outil7.hld")`. The points of a profile are
/// (radius, height).
void write_cylinder_holder(const std::string& name, double radius, double length);
void write_profile_holder(const std::string& name, const Polyline& profile);

}  // namespace fravel::kit
