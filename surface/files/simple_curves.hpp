// The data lines of simple curves and of patches; the header has been read. What is missing,
// malformed, absurd or too large throws the `IoError` that names the file and the line.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/space/vec.hpp"
#include "platform/io/text_file.hpp"
#include "surface/shapes/curve.hpp"
#include "surface/shapes/patch.hpp"

namespace fravel::surface {

/// Refuses a count of lines that is negative or more than the rest of the file can hold.
void require_lines(const platform::TextReader& file, std::int64_t count, std::string_view what);

/// Reads a (u,v) polyline (z = 0) and drops its needless points. More than 15000 points stop the
/// program, with two lines on the console and in `messages`.
[[nodiscard]] Polyline3 litype2(platform::TextReader& file, int count,
                                platform::TextWriter* messages = nullptr);

/// As `litype2`, for a polyline in space.
[[nodiscard]] Polyline3 lity22(platform::TextReader& file, int count,
                               platform::TextWriter* messages = nullptr);

/// Reads the poles or coefficients of a curve of type 1, 4 or 6.
[[nodiscard]] SimpleCurve lipolc(platform::TextReader& file, EntityType type, int count);

/// Reads a power-basis curve with its range.
[[nodiscard]] SimpleCurve lity5(platform::TextReader& file, int count);

/// What becomes of the knots at the two ends of a NURBS.
enum class EndKnots { clamped, as_read };

struct NurbsReading {
    bool exchanges_xy = false;  ///< The pole lines hold y, then x.
    bool scales_range = false;  ///< A short parameter range is stretched by 10 or 100.
    EndKnots end_knots = EndKnots::clamped;
};

/// Reads a NURBS curve.
[[nodiscard]] NurbsCurve linurc(platform::TextReader& file, int count, NurbsReading reading = {});

/// `linurc`, as a simple curve.
[[nodiscard]] SimpleCurve lity9(platform::TextReader& file, int count, NurbsReading reading = {});

/// Reads a curve of type 1, 2, 4, 5, 6, 9 or 22; nothing, with nothing read, for any other.
[[nodiscard]] std::optional<SimpleCurve> read_simple_curve(
    platform::TextReader& file, const EntityHeader& header, NurbsReading reading,
    platform::TextWriter* messages = nullptr);

/// Reads the lines that open a NURBS curve in a surface file and in the text form alike: the poles,
/// the degree, the rational flag and the range.
[[nodiscard]] NurbsCurve read_nurbs_up_to_knots(platform::TextReader& file, int count);

/// Reads `row_count` rows of `row_length` poles. The first parameter runs along a row.
[[nodiscard]] Patch read_patch(platform::TextReader& file, EntityType type, int row_length,
                               int row_count);

}  // namespace fravel::surface
