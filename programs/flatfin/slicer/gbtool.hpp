// The tools with which the slicer sections outlines, and their profiles.
#pragma once

#include <vector>

namespace fravel::flatfin {

/// A flat bottom with a rounded rim; a ball when the flat radius is 0.
struct ToolShape {
    float corner_radius = 0;
    float flat_radius = 0;  ///< From the axis to the centre of the corner circle.

    [[nodiscard]] double total_radius() const { return double{flat_radius} + corner_radius; }

    friend bool operator==(ToolShape, ToolShape) = default;
};

/// A function of the distance from an axis, tabulated by the square of that distance.
struct RadialTable {
    double scale = 0;  ///< Entries per square millimetre.
    std::vector<float> entries;

    /// The last entry serves for every distance beyond it.
    [[nodiscard]] float at(double distance_squared) const;
};

struct Tool {
    ToolShape shape;
    int kind = 0;
    RadialTable profile;  ///< Only the first four tools have one.
};

/// The registered tools, numbered from 1.
using ToolTable = std::vector<Tool>;

/// A tool of this kind takes the place of tool 1.
inline constexpr int replacing_kind = 5;

/// What a profile holds beyond the tool's rim.
inline constexpr float beyond_rim = -99999;

/// Registers a tool whose corner radius grows by `offset`, unless it is there, and gives its
/// number.
int defout(ToolTable& tools, ToolShape shape, float offset, int kind);

/// The tool of that number.
[[nodiscard]] const Tool& getout(const ToolTable& tools, int number);

/// A tool's profile: the height of the corner circle's centre above its underside, less `offset`.
[[nodiscard]] RadialTable calpro(ToolShape shape, float offset);

/// The height of the corner circle's centre when the tool rests on a point at height `base`, at a
/// squared distance from its axis.
[[nodiscard]] float valpro(const ToolTable& tools, int number, double distance_squared, float base);

/// `valpro` of tool 1.
[[nodiscard]] float valpro1(const ToolTable& tools, double distance_squared, float base);

/// A table of square roots for distances up to somewhat beyond `radius`.
[[nodiscard]] RadialTable tabsqr(double radius);

/// A square root from such a table, or computed when it lies beyond. `RadialTable::at` reads
/// without that test.
[[nodiscard]] float sqrtab(const RadialTable& roots, double square);

/// A debugging aid: prints the open units from 1 to 201, their count and the next free one. Only
/// binary record files hold a unit.
void lstunit();

}  // namespace fravel::flatfin
