// The converters of polynomial patches and of grids of them.
//
// A trimming polyline's coordinates are (a, b). While it is converted, a patch has b as its first
// parameter; its reader calls that parameter u, so pieces are written with the two exchanged.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <variant>

#include "programs/surfprep/converters/converters.hpp"
#include "programs/surfprep/converters/nurbs.hpp"
#include "programs/surfprep/trimming/breakpoints.hpp"
#include "surface/files/simple_curves.hpp"

namespace fravel::surfprep {
namespace {

using platform::TextReader;
using surface::EntityType;
using surface::ParameterBox;
using surface::Patch;
using surface::Patchwork;
using surface::PatchWriter;
using surface::Range;
using surface::SurfacePiece;

// The attributes change along with the coordinates: exchanging u and v turns the normal round, so
// an unchanged offset would land on the other side.
SurfacePiece exchanged(SurfacePiece piece) {
    piece.attributes = surfprep::exchanged(piece.attributes);
    std::swap(piece.box.u, piece.box.v);
    for (Vec2& entry : piece.trim) {
        if (!is_separator(entry)) std::swap(entry.x, entry.y);
    }
    return piece;
}

/// The contour's range and a hundredth more on both sides, within the patch's.
Range narrowed(Range whole, Range contour) {
    // `std::clamp` needs its limits in rising order, whichever way the patch's range runs. A
    // contour from 0 to 0.5 on a range from 0 to 1 gives 0 to 0.505: the margin below is cut off
    // at the patch's edge.
    const Range limits = whole.ascending();
    const auto within = [limits](double t) {
        return std::clamp(static_cast<float>(t), limits.start, limits.end);
    };
    return {within(contour.at(-0.01)), within(contour.at(1.01))};
}

// Call this after the contour has closed and been drawn: the attributes then carry the side that
// drawing settled, and `contour` still holds the polyline.
SurfacePiece trimmed_piece(const Conversion& entity, const ParameterBox& box) {
    const ParameterBox extent = extent_of(entity.contour);
    SurfacePiece piece{entity.attributes(), {narrowed(box.u, extent.u), narrowed(box.v, extent.v)}};
    for (const Vec3 entry : entity.contour) piece.trim.push_back(entry.xy());
    return piece;
}

Patch read_poles(TextReader& file, const EntityHeader& header) {
    const bool is_bezier = header.type == EntityType::BezierPoles;
    return surface::read_patch(file, is_bezier ? EntityType::BezierPatch : header.type, header.nu,
                               header.nv);
}

/// The line before a patch of a grid.
EntityHeader read_patch_header(TextReader& file) {
    EntityHeader header;
    int type = 0;
    file.read("the pole counts and the type of a patch", header.nu, header.nv, type);
    header.type = EntityType{type};
    return header;
}

Patch read_grid_patch(TextReader& file) {
    return read_poles(file, read_patch_header(file));
}

std::vector<float> read_breakpoints(TextReader& file) {
    int count = 0;
    file.read("a count of breakpoints", count);
    surface::require_lines(file, count, "a count of breakpoints");
    std::vector<float> breakpoints;
    while (std::ssize(breakpoints) < count) {
        file.read("a breakpoint", breakpoints.emplace_back());
        // A breakpoint as large as a separator could not be told from one in a trimming polyline.
        // Taking the absolute value refuses large negative ones too.
        if (is_separator(std::abs(breakpoints.back()))) file.fail("a breakpoint under 90000");
    }
    return breakpoints;
}

/// Whether the lists bound one patch of size 1 that starts at 0, or nearer to it than `slack`.
bool is_one_unit_patch(const BreakpointLists& lists, float slack) {
    // The test for exactly 0 is needed because a `slack` of 0, as `cvmiss` passes, makes the
    // comparison after it false for every start. The length must be exactly 1 in either case.
    const auto is_unit = [slack](const std::vector<float>& list) {
        return list.size() == 2 && (list[0] == 0 || std::abs(list[0]) < slack) &&
               list[1] - list[0] == 1;
    };
    return is_unit(lists.u) && is_unit(lists.v);
}

Patchwork empty_grid(const TextReader& file, const EntityHeader& header, BreakpointLists lists) {
    constexpr int least_lines_per_patch = 2;
    if (!lists.fit(header.nu, header.nv)) file.fail("ascending breakpoints that fit the patches");
    // The product is formed in 64 bits, because counts such as 50000 by 50000 give 2.5 billion
    // patches, more than a 32-bit `int` holds.
    surface::require_lines(file, std::int64_t{header.nu} * header.nv * least_lines_per_patch,
                           "patches with a count of lines");
    Patchwork grid{header.type, std::move(lists)};
    grid.grid.inigrp(header.nu, header.nv);
    return grid;
}

/// In the parameters of the cell's own patch.
SurfacePiece local_piece(const Conversion& entity, CellPiece piece) {
    // Each coordinate becomes a fraction of the cell. In a cell from 2 to 6, the value 3 becomes
    // (3 - 2) / 4 = 0.25. The cell must therefore have a span in both directions.
    const ParameterBox cell = piece.cell;
    const auto local = [&cell](double a, double b) {
        return Vec2((a - cell.u.start) / cell.u.span(), (b - cell.v.start) / cell.v.span());
    };
    for (Vec2& entry : piece.trim) {
        if (!is_separator(entry)) entry = local(entry.x, entry.y);
    }
    const Vec2 low = local(piece.padded_extent.u.start, piece.padded_extent.v.start);
    const Vec2 high = local(piece.padded_extent.u.end, piece.padded_extent.v.end);
    return {entity.attributes(), {{low.x, high.x}, {low.y, high.y}}, std::move(piece.trim)};
}

}  // namespace

NextHeader cvpat(Conversion& entity, const EntityHeader& header, PatchWriter& out,
                 PowerIndex index) {
    EntityHeader layout = header;
    ParameterBox box;
    const bool has_own_ranges = header.type == EntityType::PowerPatchRange;
    if (has_own_ranges) {
        box.v = read_range(entity.file, "the range of the second coordinate");
        box.u = read_range(entity.file, "the range of the first coordinate");
        // Once its two ranges are read, this type has the layout of a plain power patch. The
        // second coordinate's range comes first in the file.
        layout.type = EntityType::PowerPatch;
    }
    Patch as_read = read_poles(entity.file, layout);
    // The loaded patch must have b as its first parameter. A power patch whose slow index follows
    // a has that already; Bezier patches, and power patches whose fastest index follows a, are
    // transposed.
    const bool b_runs_fastest = as_read.type == EntityType::PowerPatch && index == PowerIndex::slow;
    entity.surface.load(b_runs_fastest ? std::move(as_read) : transposed(as_read));
    // This must come before `whole` is built and anything is drawn, since the loaded patch has its
    // parameters exchanged. For a whole patch, `exchanged` undoes it on writing: an offset of 2
    // becomes -2 here and 2 again in the file.
    entity.exchange_offset_side();
    // A whole patch keeps its centre, so its reader finds the same side from the reference.
    const SurfacePiece whole{entity.attributes(), box};

    const NextHeader next = entity.read_trimming_curves();
    const bool is_trimmed = entity.close_or_outline(box);
    out.write(std::get<Patch>(entity.surface.shape()),
              exchanged(is_trimmed ? trimmed_piece(entity, box) : whole),
              has_own_ranges ? surface::PatchRanges::own : surface::PatchRanges::unit);
    return next;
}

NextHeader cvbsp(Conversion& entity, const EntityHeader& header, PatchWriter& out) {
    TextReader& file = entity.file;
    surface::CurrentSurface& surface = entity.surface;
    // Braces fix the order of evaluation, so the breakpoints in u are read before those in v.
    BreakpointLists lists{sepbk(read_breakpoints(file)), sepbk(read_breakpoints(file))};
    if (is_one_unit_patch(lists, 0.0001F)) return cvpat(entity, read_patch_header(file), out);

    Patchwork as_read = empty_grid(file, header, std::move(lists));
    // In this type the patches follow each other with v running fastest; in a patchwork, u does.
    for (int i = 0; i < header.nu; ++i) {
        for (int j = 0; j < header.nv; ++j)
            as_read.add(i, j, read_grid_patch(file), surface.poles());
    }
    surface.load(std::move(as_read));
    const auto& grid = std::get<Patchwork>(surface.shape());

    const NextHeader next = entity.read_trimming_curves();
    if (entity.close_or_outline(grid.breakpoints.box())) {
        entity.cut(extbsp(grid), [&](CellPiece piece) {
            // The middle of the cell lies inside one patch, whereas a point on the cell's border
            // could belong to a neighbour.
            const Patch& patch = surface.locpat(piece.cell.u.middle(), piece.cell.v.middle()).patch;
            out.write(patch, exchanged(local_piece(entity, std::move(piece))));
        });
        return next;
    }
    for (int i = 0; i < header.nu; ++i) {
        for (int j = 0; j < header.nv; ++j) {
            // Transposing makes a the reader's u, so the attributes are written without an
            // exchange. The trimmed pieces above keep the stored patch and are exchanged instead.
            out.write(transposed(grid.patch(i, j, surface.poles())), {entity.attributes()});
        }
    }
    return next;
}

NextHeader cvmiss(Conversion& entity, const EntityHeader& header, surface::PatchworkWriter& out,
                  PatchWriter& single_out) {
    TextReader& file = entity.file;
    surface::CurrentSurface& surface = entity.surface;
    BreakpointLists lists{read_breakpoints(file), read_breakpoints(file)};
    if (is_one_unit_patch(lists, 0)) {
        // The setting belongs to the curve pass that the entities share. It is off only while
        // `cvpat` reads this patch's trimming curves, and is put back so that later entities are
        // read as before.
        bool& reads_uv = entity.curves.settings().power_carrier_reads_uv;
        const bool otherwise = std::exchange(reads_uv, false);
        const NextHeader next =
            cvpat(entity, read_patch_header(file), single_out, PowerIndex::fastest);
        reads_uv = otherwise;
        return next;
    }

    Patchwork patchwork = empty_grid(file, header, std::move(lists));
    // The box is copied now because `patchwork` is moved into the surface before the box is used.
    const ParameterBox box = patchwork.breakpoints.box();
    out.begin_surface(patchwork, entity.attributes());
    for (int j = 0; j < header.nv; ++j) {
        for (int i = 0; i < header.nu; ++i) {
            const Patch patch = read_grid_patch(file);
            patchwork.add(i, j, patch, surface.poles());
            out.write(patch);
        }
    }
    surface.load(std::move(patchwork));

    const NextHeader next = entity.read_trimming_curves();
    const bool is_trimmed = entity.close_or_outline(box);
    const BreakpointLists lines = extmis(surface, entity.options.parmiss);
    if (is_trimmed) {
        entity.cut(lines, [&](CellPiece piece) {
            // A patchwork's pieces stay in its own parameters, with u and v in their order, so
            // they need neither `local_piece` nor `exchanged`.
            out.write(SurfacePiece{entity.attributes(), piece.cell, std::move(piece.trim)});
        });
    } else {
        for (const ParameterBox& cell : ecnurp(lines, box)) {
            out.write(SurfacePiece{entity.attributes(), cell});
        }
    }
    // The attributes are handed over again because drawing has settled the offset since
    // `begin_surface`.
    out.end_surface(entity.attributes());
    return next;
}

}  // namespace fravel::surfprep
