// $TMP/visu.new: the contours of the surfaces and the limit curves, for the front-end to draw.
#pragma once

#include <span>

#include "foundation/records/fichbin.hpp"
#include "platform/io/text_file.hpp"
#include "support/base/base_record.hpp"
#include "surface/evaluation/calpo.hpp"
#include "surface/geometry/polylines.hpp"

namespace fravel::surfprep {

/// Whether polylines whose ends meet are chained before they are drawn.
enum class Joining { off, on };

class Display {
public:
    /// Creates the file. `debug`, if any, gets every record as a line of text.
    [[nodiscard]] static Display crevisu(platform::TextWriter* debug);

    /// What is drawn next belongs to that record of the surface base.
    void begin_entity(int number, support::EntityKind kind) {
        entity_ = number;
        kind_ = kind;
    }

    /// Stops the run, naming the entity, at a point that the file would take for a separator.
    void require_clear(Vec3d point) const;

    /// Draws a contour: in the parameters of the carrier, or in space without one. The first
    /// contour on a carrier settles the side of its offset.
    void ecrcon(std::span<const Vec3> contour, surface::CurrentSurface* carrier, Joining joining);

    /// Writes the end record, if anything was drawn since the last.
    void end_entity();

    void close();

private:
    Display(foundation::Unit file, platform::TextWriter* debug);

    /// The (u, v) entries of a contour as points of the offset surface, separators as `separator`.
    [[nodiscard]] surface::ContourPoints evacon(std::span<const Vec3> contour,
                                                surface::CurrentSurface& carrier) const;

    void draw(std::span<const Vec3> points);

    /// Appends one record.
    void ecvisu(Vec3 point, int tag);

    void trace(Vec3 point, int code);

    foundation::Unit file_;
    platform::TextWriter* debug_;
    int entity_ = 0;
    support::EntityKind kind_ = support::EntityKind::surface;
    bool has_drawn_ = false;
};

}  // namespace fravel::surfprep
