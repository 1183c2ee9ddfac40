/*
 * Turns a known shape into the current surface: its text goes through a file for the poles, while
 * degrees, knots and ranges come straight from the `Nurbs`.
 */
#include "tests/kit/loaded_shapes.hpp"

#include "tests/kit/files.hpp"
#include "tests/kit/surface_text.hpp"

namespace fravel::kit {
namespace {

surface::NurbsDirection direction(int pole_count, int degree, const std::vector<double>& knots) {
    surface::NurbsDirection result{pole_count, degree, 1};
    for (const double knot : knots) result.knots.push_back(static_cast<float>(knot));
    // The curve is defined between these two knots: with 4 poles of degree 2 and knots 0 0 0 0.5 1
    // 1 1, from knot 2 to knot 4, which is 0 to 1.
    result.range = {result.knots[degree], result.knots[pole_count]};
    return result;
}

}  // namespace

platform::TextReader reader_of(const std::string& text) {
    const std::string name = "./input.frv";
    remove(name);  // A reader of the last text keeps its own file.
    write_file(name, text);
    return platform::TextReader::open(name).value();
}

void load_nurbs(surface::CurrentSurface& current, const Nurbs& nurbs,
                const surface::TrimTransform& trim) {
    platform::TextReader file = reader_of(nurbs_text(nurbs));
    file.require_line("a header");
    current.poles().lipolf(nurbs.nu, nurbs.nv, file);
    current.load(surface::NurbsDescription{direction(nurbs.nu, nurbs.degree_u, nurbs.knots_u),
                                           direction(nurbs.nv, nurbs.degree_v, nurbs.knots_v),
                                           trim});
}

}  // namespace fravel::kit
