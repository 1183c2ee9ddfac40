// The curve pass: reads one curve entity of a surface file and turns it into a polyline.
//
// The curve is cut into pieces (a polyline's segments, a NURBS curve's knot spans, or the whole),
// and each piece gets as many evenly spaced points, at most 500, as its shape in space needs for
// the chord tolerance. A trimming curve is measured through its carrier surface but its points stay
// in (u, v).
//
// Types 2 and 22 are polylines, 1 and 6 Bezier curves, 4 and 5 power-basis curves, 9 a NURBS curve,
// 14 an arc; any other is fatal. Faulty data throws the `IoError` that names the file and the line.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "platform/io/text_file.hpp"
#include "surface/curves/settings.hpp"
#include "surface/files/simple_curves.hpp"
#include "surface/geometry/polylines.hpp"
#include "surface/shapes/entity.hpp"
#include "surface/shapes/ruled.hpp"
#include "surface/store/srfalloc.hpp"

namespace fravel::surface {

class CurrentSurface;

/// The parameter of a generatrix point is the curve's own, less `first`, plus `base`.
struct ListParameters {
    float base = 0;
    std::optional<float> first;  ///< Unless given, that of the curve's first point.
};

class CurvePass {
public:
    explicit CurvePass(CurveSettings settings = {}) : settings_(std::move(settings)) {}

    [[nodiscard]] CurveSettings& settings() { return settings_; }
    [[nodiscard]] const CurveSettings& settings() const { return settings_; }

    /// Sets the factor that multiplies the points of curves in space; 1 at first. A carrier has its
    /// own.
    void fixech(double scale) { scale_ = scale; }

    /// Reads the data under `header` and appends the curve's points and a `curve_separator`; a
    /// curve of one piece shorter than 0.003 appends nothing.
    ///
    /// With a carrier `surface` the points are (u, v) as its `calpo` takes them: its shape says how
    /// they are mapped (`TrimTransform`, `GeneratrixLengths`, an arc's angles). A trimming curve
    /// that starts where the contour ends continues it, without the separator between them.
    void calcon(platform::TextReader& file, const EntityHeader& header, CurrentSurface* surface,
                ContourPoints& contour);

    /// `calcon` of a curve in space. Pass `header.in_space()` unless type 2 is a flat polyline.
    void calcr3(platform::TextReader& file, const EntityHeader& header, ContourPoints& contour) {
        calcon(file, header, nullptr, contour);
    }

    /// `calcr3` in list mode: appends the points with their parameters, however short the curve,
    /// and no separator.
    void extend_generatrix(platform::TextReader& file, const EntityHeader& header,
                           ListParameters parameters, std::vector<GeneratrixPoint>& points);

    /// Reads the next entity as a curve in space and appends it; false at the end of the file. A
    /// unit record on the way sets the scale to its value times `factor`.
    [[nodiscard]] bool lientc(platform::TextReader& file, double factor, ContourPoints& contour);

private:
    CurveSettings settings_;
    double scale_ = 1;
    SurfaceStore store_;  ///< Holds an arc while it is sampled.
};

}  // namespace fravel::surface
