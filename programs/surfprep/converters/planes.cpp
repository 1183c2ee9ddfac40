// The converters of planar entities.
#include <utility>

#include "programs/surfprep/converters/converters.hpp"
#include "surface/files/simple_curves.hpp"

namespace fravel::surfprep {
namespace {

using platform::TextReader;
using surface::ContourPoints;
using surface::PlaneWriter;

// The separator in all three coordinates, so an entry of this kind can stand between points in a
// contour list.
constexpr Vec3 between_contours{contour_separator, contour_separator, contour_separator};

/// A list with fewer entries is no contour.
constexpr std::size_t least_entries = 3;

/// A normal may have any length, but a very long one is shortened: it could pass for the end of a
/// group.
Vec3 read_normal(TextReader& file) {
    // Read in double but tested as float, the precision that is handed on, so a number that only a
    // double can hold is refused as well.
    Vec3d normal;
    file.read("the normal of a face", normal.x, normal.y, normal.z);
    if (!is_finite(Vec3(normal))) file.fail("a normal made of numbers");
    return Vec3(is_separator(length(normal)) ? normal / length(normal) : normal);
}

int read_point_count(TextReader& file) {
    int count = 0;
    file.read("the point count of a polygon", count);
    surface::require_lines(file, count, "a point count");
    return count;
}

// Builds the list separator, points, first point again, separator: points a, b, c give six
// entries. The count must be at least 1, because polygon[1] is taken as the first point; cvpoly
// ends its loop at a count of 0.
void read_polygon(Conversion& entity, int count, ContourPoints& polygon) {
    polygon.assign(1, between_contours);
    for (int i = 0; i < count; ++i) {
        polygon.emplace_back(entity.attributes().scale * read_vector(entity.file, "a point x y z"));
        // Tested after scaling, since the limit applies to the coordinates that are written.
        if (!is_plausible(polygon.back())) entity.file.fail("coordinates under a million");
        entity.display.require_clear(polygon.back());
    }
    polygon.push_back(Vec3(polygon[1]));
    polygon.push_back(between_contours);
}

}  // namespace

NextHeader cvplan(Conversion& entity, PlaneWriter& out) {
    const Vec3 normal = read_normal(entity.file);
    const NextHeader next = entity.read_curves_in_space();
    // The face is written even when its contour is empty, so its normal still reaches the output.
    if (entity.close_contour_in_space() == Closing::nothing_left) entity.contour.clear();
    out.write({normal, entity.contour});
    return next;
}

NextHeader cvplpa(Conversion& entity, PlaneWriter& out) {
    TextReader& file = entity.file;
    // Braces evaluate their members from left to right, which keeps the three reads in the order
    // of the file; function arguments in parentheses would not guarantee that.
    entity.surface.load(surface::ParametricPlane{read_vector(file, "the origin of a plane"),
                                                 read_vector(file, "the u direction"),
                                                 read_vector(file, "the v direction")});
    const Vec3d normal = read_vector(file, "the normal of a plane");
    // The normal is divided by its length when the plane is written, so a zero vector has to stop
    // here.
    if (normal == Vec3d()) file.fail("a normal that has a direction");

    const NextHeader next = entity.read_trimming_curves();
    const surface::ParameterBox box = extent_of(entity.contour);
    // The closing works on entity.contour itself, so the copy is what a failed closing goes back
    // to.
    ContourPoints as_read = entity.contour;
    const Closing closing = entity.close_trimming_contour(box);
    if (closing == Closing::nothing_left) entity.contour.clear();
    if (closing == Closing::failed) {
        // A plane has no outline of its own to fall back on.
        entity.contour = std::move(as_read);
        entity.draw(entity.contour, box, Joining::off);
    }
    // Turns the (u, v) entries into points in space, in place. Separators must be caught first, or
    // they would be evaluated as parameters.
    for (Vec3& entry : entity.contour) {
        if (is_separator(entry)) {
            entry = between_contours;
        } else {
            entry = entity.surface.calpo(entry.x, entry.y);
            entity.display.require_clear(entry);
        }
    }
    out.write({Vec3(normal / length(normal)), entity.contour});
    return next;
}

// Converts faces until the header that follows is absent or of another type. That header has then
// been read already, so it is returned to the caller, and a further face starts directly with its
// normal.
NextHeader cvgrp(Conversion& entity, PlaneWriter& out) {
    entity.file.require_line("the header of a face");
    while (true) {
        const Vec3 normal = read_normal(entity.file);
        const NextHeader next = entity.read_curves_in_space();
        // Drawn before the size test, so the display also gets a list that is too short to be
        // written as a contour.
        entity.display.ecrcon(entity.contour, nullptr, Joining::off);
        if (entity.contour.size() < least_entries) entity.contour.clear();
        out.write({normal, entity.contour});
        if (!next || next->type != surface::EntityType::PlanarFace) return next;
    }
}

// Takes polygons until a point count of 0, which ends the loop condition; the next entity's header
// comes right after it.
NextHeader cvpoly(Conversion& entity, PlaneWriter& out) {
    while (const int count = read_point_count(entity.file)) {
        read_polygon(entity, count, entity.contour);
        entity.display.ecrcon(entity.contour, nullptr, Joining::off);
        out.write({.points = entity.contour});
    }
    return surface::li15(entity.file);
}

}  // namespace fravel::surfprep
