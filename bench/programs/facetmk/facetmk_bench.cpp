// The real program on copies of one bicubic NURBS surface, whole and trimmed around a hole, and on
// faces like those of CAD parts.
#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/kit/bench.hpp"
#include "tests/kit/cad_faces.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/model_files.hpp"
#include "tests/kit/scratch.hpp"
#include "tests/kit/surface_text.hpp"

namespace fravel::facetmk {
namespace {

kit::Nurbs hills(double size) {
    return kit::nurbs_hills(10, 10, 3, 3, {size, 0.8 * size, 0.08 * size});
}

std::string trimmed(const kit::Nurbs& surface) {
    return kit::nurbs_text(surface) +
           kit::uv_polyline_text(kit::uv_rectangle({0.05, 0.1}, {0.9, 0.95})) +
           kit::nurbs_text(kit::exchanged(kit::nurbs_circle({0.4, 0.6, 0}, 0.15)));
}

/// A work zone after surfprep.
class Part {
public:
    Part(const std::string& entity, int copies) {
        std::string text;
        for (int copy = 0; copy < copies; ++copy) text += entity;
        kit::write_file(scratch_.zone("surface.dat"), text);
        run("surfprep");
    }

    double seconds() {
        return bench::seconds([this] { run("facetmk"); });
    }

    /// The area of each surface's cells in frvsurf.new, by surface number.
    std::map<int, double> areas() {
        run("facetmk");
        return kit::areas_of(kit::read_surface_model(scratch_.tmp("frvsurf.new")));
    }

    /// The time for each point of the grid pass and of the facet pass.
    double seconds_per_point() {
        const double total = seconds();
        const std::size_t points =
            kit::points_of(kit::read_surface_model(scratch_.tmp("frvsurf.new"))).size() +
            kit::points_of(kit::read_facet_model(scratch_.tmp("facet.new"))).size();
        return total / static_cast<double>(points);
    }

    [[nodiscard]] double peak_megabytes() const { return peak_megabytes_; }

private:
    void run(const char* program) {
        const kit::Outcome outcome = scratch_.run(program);
        if (scratch_.has_run_marker()) throw std::runtime_error(outcome.out + outcome.err);
        peak_megabytes_ = outcome.peak_megabytes;
    }

    kit::Scratch scratch_;
    double peak_megabytes_ = 0;
};

double textbook_seconds(const kit::Nurbs& surface) {
    constexpr int side = 1000;
    const double total = bench::seconds([&] {
        for (double v = 0; v < side; ++v) {
            for (double u = 0; u < side; ++u) {
                benchmark::DoNotOptimize(kit::textbook_point(surface, u / side, v / side));
            }
        }
    });
    return total / (side * side);
}

FRAVEL_BENCH(many_surfaces) {
    const std::string entity = trimmed(hills(4));
    const double few = Part(entity, 300).seconds();
    Part many(entity, 3000);
    bench::at_most("facetmk on ten times the surfaces, times as long", many.seconds() / few, 12);
    bench::at_most("facetmk on 3000 surfaces, megabytes", many.peak_megabytes(), 64);
}

FRAVEL_BENCH(cost_of_a_point) {
    const kit::Nurbs surface = hills(120);
    const double whole = Part(kit::nurbs_text(surface), 60).seconds_per_point();
    const double cut = Part(trimmed(surface), 20).seconds_per_point();
    bench::at_most("a point of a whole NURBS, in textbook evaluations",
                   whole / textbook_seconds(surface), 8);
    bench::at_most("a point of a trimmed NURBS, times one of a whole", cut / whole, 3);
}

FRAVEL_BENCH(cad_faces) {
    // Other seeds than those of the tests, so that the share is not one that the tests tuned.
    constexpr std::uint32_t first_seed = 1000;
    constexpr int face_count = 500;
    constexpr int first_number = 10;  // Of the first surface of a work zone.
    std::vector<double> exact;
    std::string text;
    for (std::uint32_t seed = first_seed; seed < first_seed + face_count; ++seed) {
        const kit::CadFace face = kit::cad_face(seed);
        text += face.text;
        exact.push_back(face.area);
    }
    std::map<int, double> areas = Part(text, 1).areas();
    int kept = 0;
    for (int k = 0; k < face_count; ++k) {
        if (std::abs(areas[first_number + k] / exact[k] - 1) <= 0.02) ++kept;
    }
    bench::at_least("CAD faces within 2% of their area, percent", 100.0 * kept / face_count, 98);
}

}  // namespace
}  // namespace fravel::facetmk
