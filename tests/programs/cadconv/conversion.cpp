/*
 * Runs the converter with a flag file and console answers, then reads its output back as entities
 * that tests can evaluate. `read_entities` takes one header at a time and hands it to
 * `read_entity`, which picks the reader for a curve, a surface or a plain record. Each reader must
 * consume its entity to the last value, since the next header is read from where it stops.
 * Surfaces and parametric curves become functions of fractions of their ranges; polylines, normals
 * and units are kept as points.
 */
#include "tests/programs/cadconv/conversion.hpp"

#include <memory>
#include <utility>

#include "surface/evaluation/calpo.hpp"
#include "surface/evaluation/srfeval.hpp"
#include "surface/files/lines.hpp"
#include "surface/files/simple_curves.hpp"
#include "tests/kit/files.hpp"

namespace fravel::cadconv {
namespace {

using namespace surface;
using platform::TextReader;

std::vector<float> read_counted_reals(TextReader& file) {
    std::vector<float> values(liint1(file));
    for (float& value : values) value = lirel1(file);
    return values;
}

// Poles come first in the file and go straight into the store of the surface that will be loaded.
// Braced initialisers run from left to right, so the range of u is read before that of v; the
// knots follow in the same order.
NurbsDescription read_nurbs(TextReader& file, EntityHeader header, PoleStore& poles) {
    poles.lipolf(header.nu, header.nv, file);
    const auto degrees = liint2(file);
    const auto flags = liint2(file);
    NurbsDescription nurbs{.u = {header.nu, degrees[0], flags[0], lirel2(file)},
                           .v = {header.nv, degrees[1], flags[1], lirel2(file)}};
    nurbs.u.knots = read_counted_reals(file);
    nurbs.v.knots = read_counted_reals(file);
    return nurbs;
}

// Patches lie in the file with i running fastest, each under a header of its own.
Patchwork read_patchwork(TextReader& file, EntityHeader header, PoleStore& poles) {
    Patchwork patchwork{.breakpoints = {read_counted_reals(file), read_counted_reals(file)}};
    patchwork.grid.inigrp(header.nu, header.nv);
    for (int j = 0; j < header.nv; ++j) {
        for (int i = 0; i < header.nu; ++i) {
            const EntityHeader patch = li15(file).value();
            patchwork.add(i, j, read_patch(file, patch.type, patch.nu, patch.nv), poles);
        }
    }
    return patchwork;
}

// The returned function shares ownership of the loaded surface, which therefore lives as long as
// any copy of the entity. A single patch leaves `box` at its default.
Entity read_surface(TextReader& file, EntityHeader header) {
    const auto current = std::make_shared<CurrentSurface>();
    ParameterBox box;
    if (header.type == EntityType::NurbsEntity) {
        const NurbsDescription nurbs = read_nurbs(file, header, current->poles());
        box = nurbs.box();
        current->load(nurbs);
    } else if (header.type == EntityType::PatchworkSurface) {
        const Patchwork patchwork = read_patchwork(file, header, current->poles());
        box = patchwork.breakpoints.box();
        current->load(patchwork);
    } else {
        current->load(read_patch(file, header.type, header.nu, header.nv));
    }
    return {header,
            [=](double u, double v) { return current->exact_point(box.u.at(u), box.v.at(v)); }};
}

// Polylines have points and an empty `at`; the other curves have `at`, which ignores its second
// argument.
Entity read_curve(TextReader& file, EntityHeader header) {
    if (header.type == EntityType::BezierPatch) return {header, {}, litype2(file, header.nu)};
    if (header.type == EntityType::Polyline3d) return {header, {}, lity22(file, header.nu)};
    const SimpleCurve curve = header.type == EntityType::NurbsEntity
                                  ? lity9(file, header.nu)
                                  : lipolc(file, header.type, header.nu);
    return {header, [=](double t, double) { return crbxyz(curve, prmsmp(curve).at(t)); }};
}

Entity read_entity(TextReader& file, EntityHeader header) {
    if (header.is_curve()) return read_curve(file, header);
    switch (header.type) {
        case EntityType::FaceGroup: return {header};
        case EntityType::PlanarFace: return {header, {}, {lirel3(file)}};
        case EntityType::UnitRecord: return {header, {}, {{lirel1(file), 0, 0}}};
        default: return read_surface(file, header);
    }
}

}  // namespace

std::string data_file(std::string_view name) {
    return kit::read_file(kit::source_path("tests/programs/cadconv/data/").append(name));
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
    // Without `from` in the text, `find` gives npos and `replace` throws `std::out_of_range`, so a
    // stale pattern cannot pass unnoticed.
    return text.replace(text.find(from), from.size(), to);
}

std::vector<Entity> read_entities(const std::string& name) {
    TextReader file = TextReader::open(name).value();
    std::vector<Entity> entities;
    while (const auto header = li15(file)) entities.push_back(read_entity(file, *header));
    return entities;
}

kit::Outcome Conversion::run(std::string_view flag, std::string_view answers,
                             kit::RunOptions options) const {
    // The extension of this empty file selects the task. `answers` overrides any input set in
    // `options`.
    const std::string flag_file = scratch.tmp("frvitf.").append(flag);
    kit::write_file(flag_file, "");
    options.input = answers;
    kit::Outcome outcome = start(options);
    kit::remove(flag_file);
    return outcome;
}

kit::Outcome Conversion::convert(std::string_view flag, std::string_view text,
                                 std::string_view answers) const {
    kit::write_file("in", text);
    return run(flag, answers);
}

}  // namespace fravel::cadconv
