// The records of a Eureka file. Each begins with a line of counts that holds its keyword.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/io/text_file.hpp"
#include "programs/cadconv/files/entity_writer.hpp"

namespace fravel::cadconv {

/// A record beyond the limits of the tables is read, but abandoned with a message.
struct RecordTally {
    int read = 0;
    int converted = 0;
};

struct EurekaTally {
    RecordTally surfaces;
    RecordTally pole_grids;
    RecordTally curves;
};

/// Converts records, each from a copy of its first line, which was just read from the input.
class EurekaRecords {
public:
    EurekaRecords(platform::TextReader& input, LabelledFile& output)
        : input_(input), output_(output) {}

    /// "RSURF": a B-spline surface.
    void convert_surface(std::string_view line);

    /// "PLIM": the boundary curves of the surface before it.
    void convert_limits(std::string_view line);

    /// "REG": the poles of a Bezier patch.
    void convert_pole_grid(std::string_view line);

    /// "RCURV": a B-spline curve.
    void convert_curve(std::string_view line);

    [[nodiscard]] const EurekaTally& tally() const { return tally_; }

private:
    struct Rectangle;

    void convert_boundary(const Rectangle& rectangle, int lines_before_knots);
    void write_boundary(std::span<const Vec3> poles);

    platform::TextReader& input_;
    LabelledFile& output_;
    EurekaTally tally_;
    bool surface_rational_ = false;  ///< Boundary curves repeat the flags of their surface.
    bool surface_abandoned_ = false;
};

/// A cubic NURBS curve over 0 to 1, from its poles and its knots between the two ends.
[[nodiscard]] Nurbs cubic_curve(std::vector<WeightedPole> poles,
                                std::span<const float> interior_knots);

/// Writes a NURBS curve with the labels of this translator.
void write_eureka_curve(LabelledFile& output, const Nurbs& curve);

}  // namespace fravel::cadconv
