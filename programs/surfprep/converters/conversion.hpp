// The steps that the converters share.
#pragma once

#include <functional>
#include <optional>

#include "programs/surfprep/display.hpp"
#include "programs/surfprep/options.hpp"
#include "programs/surfprep/reports.hpp"
#include "programs/surfprep/trimming/closing.hpp"
#include "programs/surfprep/trimming/cutting.hpp"
#include "surface/curves/frvini31.hpp"
#include "surface/files/lines.hpp"
#include "surface/handover/piece.hpp"

namespace fravel::surfprep {

using surface::EntityHeader;

/// The header that follows an entity and its curves; nothing at the end of the file.
using NextHeader = std::optional<EntityHeader>;

/// What a run lends to the conversion of each entity.
struct Workshop {
    const Options& options;
    Reports& reports;
    surface::CurvePass& curves;
    surface::CurrentSurface& surface;  ///< Its u and v are the coordinates of a trimming polyline.
    Display& display;
};

/// The attributes that put the offset on the same side once u and v are exchanged.
[[nodiscard]] surface::SurfaceAttributes exchanged(surface::SurfaceAttributes attributes);

/// One entity on its way from the surface file to a work file.
class Conversion : public Workshop {
public:
    Conversion(platform::TextReader& surface_file, const surface::SurfaceAttributes& attributes,
               const Workshop& workshop)
        : Workshop(workshop), file(surface_file), attributes_(attributes) {}

    platform::TextReader& file;

    /// The curves read last.
    surface::ContourPoints contour;

    /// As the control records gave them, until a contour is drawn on the surface: from then on
    /// the offset has its side, and no reference.
    [[nodiscard]] const surface::SurfaceAttributes& attributes() const { return attributes_; }

    /// Makes a positive offset follow dP/dv x dP/du.
    void exchange_offset_side() { attributes_ = exchanged(attributes_); }

    /// Reads the curves that follow the entity into `contour`: trimming curves of the current
    /// surface, or contours in space.
    [[nodiscard]] NextHeader read_trimming_curves(
        NextHeader (*read_header)(platform::TextReader&) = surface::li15);
    [[nodiscard]] NextHeader read_curves_in_space();

    /// Close the contour, and draw it.
    Closing close_trimming_contour(const surface::ParameterBox& box);
    Closing close_contour_in_space();

    /// Whether the current surface is trimmed: its contour closes. Otherwise the outline of the
    /// box is drawn, and the contour is left empty.
    bool close_or_outline(const surface::ParameterBox& box);

    /// Draws a contour on the current surface, offset within the box.
    void draw(const surface::ContourPoints& points, const surface::ParameterBox& box,
              Joining joining);

    /// `coupcel` of the closed contour.
    void cut(const surface::BreakpointLists& lines, const std::function<void(CellPiece)>& write);

    /// How the closing went, if there was one.
    [[nodiscard]] Closing closing() const { return closing_; }

private:
    void begin_contour();

    surface::SurfaceAttributes attributes_;
    Closing closing_ = Closing::nothing_left;
};

/// The box around the entries of a contour that are no separators.
[[nodiscard]] surface::ParameterBox extent_of(const surface::ContourPoints& contour);

/// Reads a line with two reals that can be a range of parameters.
[[nodiscard]] surface::Range read_range(platform::TextReader& file, std::string_view what);

/// Reads a line with the three coordinates of a point or a direction.
[[nodiscard]] Vec3 read_vector(platform::TextReader& file, std::string_view what);

}  // namespace fravel::surfprep
