// The converter of ruled surfaces and tabulated cylinders.
#include <algorithm>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "programs/surfprep/converters/converters.hpp"
#include "programs/surfprep/converters/generatrices.hpp"
#include "programs/surfprep/trimming/breakpoints.hpp"

namespace fravel::surfprep {
namespace {

using platform::TextReader;
using surface::EntityType;
using surface::Generatrix;
using surface::GeneratrixLists;
using surface::GeneratrixPoint;
using surface::ListParameters;
using surface::Range;
using Guide = std::vector<GeneratrixPoint>;

// Modes in the header's counts.
constexpr int nu_own_parameter = 3;
constexpr int nu_own_parameter_and_length = 4;
constexpr int nv_sweep_is_vector = 3;

// Modes of a ruled surface's parameter; any other is the chord length.
constexpr int by_curve_parameter = 1;
constexpr int trimmed_by_length = 2;

/// How many curves the guide has at most. A group's head is read with this.
int read_curve_count(TextReader& file) {
    // Merely an upper bound: read_guide leaves its loop earlier, at the header that closes the
    // list.
    constexpr int up_to_closing_mark = 10000;
    int count = 0;
    int unused = 0;
    int type = 0;
    file.read("the header of a guide curve", count, unused, type);
    if (EntityType{type} == EntityType::CurveGroup) return count;
    if (EntityType{type} == EntityType::Polyline3d) return up_to_closing_mark;
    // The line was the header of the curve itself, so it is put back for read_guide to read again
    // as a full header.
    file.backspace();
    return 1;
}

/// Samples a guide. The parameter of each further curve goes on where the one before ended.
Guide read_guide(Conversion& entity, ListParameters parameters) {
    Guide guide;
    for (int left = read_curve_count(entity.file); left > 0; --left) {
        const NextHeader header = surface::li15(entity.file);
        if (!header) entity.file.fail("a guide curve");
        if (header->type == EntityType::Polyline3d) break;
        entity.curves.extend_generatrix(entity.file, *header, parameters, guide);
        // Sets the base alone, so a second member given by own_parameter reaches the first curve
        // only. A curve that added no points leaves the base as it was.
        parameters = {.base = guide.empty() ? parameters.base : guide.back().t};
    }
    // The callers use front() and back() without a test, and rely on this check.
    if (guide.empty()) entity.file.fail("a guide that has points");
    return guide;
}

/// For a first guide whose own parameter counts, rather than the way from its start.
ListParameters own_parameter(float base, const Options& options) {
    // A base of 0 gives {0, 0}. A base of 2 gives {2, 2} with the option on and {2} with it off.
    if (options.guide_keeps_start || base == 0) return {base, base};
    return {base};
}

/// Makes the parameters the lengths along the chords; returns the last.
float measure_along_chords(Guide& guide) {
    // Summed in double and narrowed per entry, so rounding does not build up along a long guide.
    // The first distance is from the front point to itself, which gives the parameter 0. Points at
    // 0, 3 and 7 on a line get 0, 3 and 7.
    double way = 0;
    Vec3 before = guide.front().point;
    for (GeneratrixPoint& entry : guide) {
        way += distance(std::exchange(before, entry.point), entry.point);
        entry.t = static_cast<float>(way);
    }
    return guide.back().t;
}

Generatrix as_it_stands(const TextReader& file, Guide guide) {
    // Taken before the guide is moved into the result.
    const Range range{guide.front().t, guide.back().t};
    // Equal neighbours pass, a falling parameter does not. In ascending order the first and last
    // entries bound the others, so testing these two is enough.
    if (!std::ranges::is_sorted(guide, {}, &GeneratrixPoint::t) || !is_plausible(range.start) ||
        is_separator(range.end)) {
        file.fail("a guide whose parameter ascends and stays under 90000");
    }
    return {std::move(guide), range};
}

// Divides by the last parameter without moving the start: 0, 2, 4 becomes 0, 0.5, 1, but 2, 3, 4
// becomes 0.5, 0.75, 1.
Generatrix ending_at_one(const TextReader& file, Guide guide) {
    // A last parameter of 0 cannot be a divisor; the entries then stay as they are and the last is
    // set to 1 below. The copy in last keeps the divisor fixed while the entries change.
    if (const float last = guide.back().t; last != 0) {
        for (GeneratrixPoint& entry : guide) entry.t /= last;
    }
    guide.back().t = 1;
    return as_it_stands(file, std::move(guide));
}

GeneratrixLists read_ruled(Conversion& entity, const EntityHeader& header) {
    TextReader& file = entity.file;
    int parameter_mode = 0;
    int direction_mode = 0;
    file.read("the parameter mode", parameter_mode);
    file.read("the direction mode", direction_mode);
    // The range is not used, but it has to be read to bring the file to the second one.
    static_cast<void>(read_range(file, "the range of the first guide"));
    const Range second_range = read_range(file, "the range of the second guide");
    GeneratrixLists lists{.across = read_range(file, "the range across the guides"),
                          .second_reversed = direction_mode == 1};

    // Grows with both calls of read_generatrix, unless the curves' own parameter is used.
    double total_length = 0;
    const auto read_generatrix = [&](ListParameters parameters) {
        Guide guide = read_guide(entity, parameters);
        if (parameter_mode != by_curve_parameter) total_length += measure_along_chords(guide);
        return ending_at_one(file, std::move(guide));
    };
    const bool keeps_own =
        header.nu == nu_own_parameter || header.nu == nu_own_parameter_and_length;
    // The guides must be read in this order, as they follow each other in the file. Both end at 1,
    // whatever their lengths, so their breakpoints can be merged in cvreg.
    lists.first = read_generatrix(keeps_own ? own_parameter(0, entity.options) : ListParameters{});
    lists.second = read_generatrix({second_range.start});

    if (parameter_mode == trimmed_by_length) {
        // Mean length of the two guides, divided by the scale: 30 and 50 at scale 2 give 20. This
        // mode differs from by_curve_parameter, so both lengths have been added by now.
        const auto mean = static_cast<float>(total_length / 2 / entity.attributes().scale);
        lists.trim_lengths = {mean, mean};
    }
    return lists;
}

GeneratrixLists read_tabulated(Conversion& entity, const EntityHeader& header) {
    TextReader& file = entity.file;
    const Options& options = entity.options;
    const Range range = read_range(file, "the range of the guide");
    GeneratrixLists lists{.across = read_range(file, "the range of the sweep"),
                          .scales_v = options.sweep_spans_v_range};
    Vec3d sweep = entity.attributes().scale * read_vector(file, "the sweep");

    const bool v_is_length = header.nu == nu_own_parameter_and_length || options.sweep_in_own_units;
    // The guide keeps its own parameter when a length or that parameter is asked for, or when its
    // range is other than 0 to 1. Otherwise it is brought to end at 1.
    if (v_is_length || header.nu == nu_own_parameter || range != Range{0, 1}) {
        lists.first = as_it_stands(file, read_guide(entity, own_parameter(range.start, options)));
    } else {
        lists.first = ending_at_one(file, read_guide(entity, {}));
    }
    // Without the vector mode the values are the end point of the sweep, and the guide's first
    // point is taken off. An end at (0, 0, 50) over a start at (0, 0, 10) leaves (0, 0, 40). This
    // needs the guide, so it cannot be done where the sweep is read.
    if (header.nv != nv_sweep_is_vector) sweep -= lists.first.points.front().point;
    // Must follow the subtraction, or the length would be that of the end point's position. The
    // start of the range stays as read.
    if (v_is_length) lists.across.end = static_cast<float>(length(sweep));

    // The second guide is the first one shifted, with the same parameters, so equal u on both lies
    // along the sweep.
    lists.second = lists.first;
    for (GeneratrixPoint& entry : lists.second.points) entry.point = Vec3(entry.point + sweep);
    return lists;
}

}  // namespace

NextHeader cvreg(Conversion& entity, const EntityHeader& header, surface::RuledWriter& out) {
    entity.surface.load(header.type == EntityType::TabulatedCylinder
                            ? read_tabulated(entity, header)
                            : read_ruled(entity, header));
    // Refers to the shape held by the current surface, so no other surface may be loaded while the
    // pieces are written.
    const auto& lists = std::get<GeneratrixLists>(entity.surface.shape());

    const NextHeader next = entity.read_trimming_curves();
    const bool is_trimmed = entity.close_or_outline({lists.first.range, lists.across});
    // Breakpoints of both guides together, so that no piece runs across a break of either one.
    const std::vector<float> along = fusbk(brkgen(lists.first.points), brkgen(lists.second.points));
    out.begin_surface(lists, entity.attributes());
    if (is_trimmed) {
        // The trimmed surface is cut at the breakpoints in u and over the v extent of its contour,
        // not over the full sweep.
        entity.cut(extreg(along, extent_of(entity.contour).v), [&](CellPiece piece) {
            out.write({entity.attributes(), piece.cell, std::move(piece.trim)});
        });
    } else {
        // Neighbouring breakpoints bound a piece over the whole v range: 0, 0.5, 1 gives the
        // pieces 0 to 0.5 and 0.5 to 1. Fewer than two breakpoints give none.
        for (std::size_t i = 1; i < along.size(); ++i) {
            out.write({entity.attributes(), {{along[i - 1], along[i]}, lists.across}});
        }
    }
    return next;
}

}  // namespace fravel::surfprep
