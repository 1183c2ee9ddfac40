// The entities of the surface file, as every translator writes them. The file is read back
// list-directed, so a number too wide for its field is written whole and apart.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/space/vec.hpp"
#include "platform/io/text_file.hpp"
#include "programs/cadconv/files/iosrfdat.hpp"
#include "surface/shapes/entity.hpp"
#include "surface/store/nurbs.hpp"

namespace fravel::cadconv {

using surface::EntityHeader;
using surface::EntityType;
using surface::NurbsDirection;
using surface::WeightedPole;

/// How a header line ends: the decimals of the entity's value, and a text that readers ignore.
struct HeaderLayout {
    int decimals;
    std::string_view remark;
};

/// The F field of each coordinate.
struct PointLayout {
    int width;
    int decimals;
};

void write_header(platform::TextWriter& output, EntityHeader header, HeaderLayout layout);
void write_point(platform::TextWriter& output, Vec3d point, PointLayout layout);

/// A NURBS surface, or a curve, whose `v` has at most one pole and no knots.
struct Nurbs {
    NurbsDirection u;
    NurbsDirection v;
    std::vector<WeightedPole> poles;

    /// Readers heed the weights only under a flag of 1, whatever stood for "yes" in the input.
    void set_rational(bool rational) { u.rational_flag = v.rational_flag = rational ? 1 : 0; }
};

/// What the lines of a NURBS are labelled with; an empty name gives no label.
struct NurbsLabels {
    std::string header;
    std::string_view poles;
    std::string_view degrees;
    std::string_view rational;
    std::string_view u_range;
    std::string_view v_range;
    std::string_view u_knots;
    std::string_view v_knots;
};

/// Writes a NURBS entity with seven decimals.
void write_nurbs(platform::TextWriter& output, const Nurbs& nurbs, HeaderLayout header);

/// Writes a NURBS entity in labelled lines.
void write_nurbs(LabelledFile& output, const Nurbs& nurbs, const NurbsLabels& labels);

/// Writes an entity whose data are points x y z, in labelled lines.
void write_points(LabelledFile& output, EntityHeader header, std::string_view label,
                  std::span<const Vec3> points);

}  // namespace fravel::cadconv
