/*
 * Measures surfprep on trimmed NURBS faces and on triangles, each at two sizes ten times apart.
 * cost_of() writes the surfaces, clears old results before each try and returns the least time
 * with a peak of memory. Linear growth gives a ratio of 10, against a limit of 12. The triangles
 * are also set against a plain fscanf pass over the same text.
 */
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "bench/kit/bench.hpp"
#include "platform/io/layout.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/known_surfaces.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::surfprep {
namespace {

using platform::field_f;

struct Cost {
    double seconds = 0;
    double megabytes = 0;
};

Cost cost_of(const kit::Scratch& scratch, const std::string& surfaces, int tries) {
    kit::write_file(scratch.zone("surface.dat"), surfaces);
    Cost cost;
    const auto run = [&] {
        cost.megabytes = scratch.run("surfprep").peak_megabytes;
        // The results are removed before each try, so this file can only come from the run just
        // made.
        if (!kit::exists(scratch.tmp("unite.res"))) throw std::runtime_error("surfprep stopped");
    };
    cost.seconds = bench::seconds(run, tries, [&] {
        for (const char* name : {"zone.inf", "basepart.bas"}) kit::remove(scratch.zone(name));
        // Freeing the results of the try before is no part of this one.
        kit::remove(scratch.tmp());
        // Writing any file brings back the directory that was just removed.
        kit::write_file(scratch.tmp("empty"), "");
    });
    return cost;
}

std::string trimmed_nurbs(int count) {
    const std::string face = kit::known_surface("Nurbs").text(kit::Trimming::with_hole);
    std::string text;
    for (int i = 0; i < count; ++i) text += face;
    return text;
}

FRAVEL_BENCH(trimmed_nurbs) {
    const kit::Scratch scratch;
    const Cost few = cost_of(scratch, trimmed_nurbs(1000), 3);
    const Cost many = cost_of(scratch, trimmed_nurbs(10000), 2);
    bench::at_most("10,000 trimmed NURBS, times as long as 1,000", many.seconds / few.seconds, 12);
    bench::at_most("10,000 trimmed NURBS, megabytes", many.megabytes, 64);
}

std::string line_of(Vec3d point, int width, int decimals) {
    return platform::layout(field_f(point.x, width, decimals), field_f(point.y, width, decimals),
                            field_f(point.z, width, decimals), "\n");
}

/// Rolling ground, in the groups and layouts that cadconv makes of an STL file.
std::string triangles(int count) {
    // Groups of 101 do not divide the rows of 600, so a group may start anywhere in a row and on
    // either half of a square.
    constexpr int per_group = 101;
    constexpr int per_row = 600;
    const auto node = [](int i, int j) {
        return Vec3d(1.5 * i, 1.5 * j, 8 * std::sin(0.05 * i) * std::cos(0.04 * j));
    };
    std::string text;
    for (int n = 0; n < count; ++n) {
        // Triangles 2k and 2k + 1 are the halves of one square and share the corners b and c. For
        // n = 601, i is 0 and j is 1, so a is node (1, 2), b is (1, 1) and c is (0, 2).
        const int i = n % per_row / 2;
        const int j = n / per_row;
        const Vec3d a = node(i + n % 2, j + n % 2);
        const Vec3d b = node(i + 1, j);
        const Vec3d c = node(i, j + 1);
        const Vec3d normal = cross(b - a, c - a);
        if (n % per_group == 0) text += "   2   2  40      0.00 *\n";
        text += "   2   2  10      0.00 *\n" + line_of(normal / length(normal), 12, 8);
        text += "   4   1  22      0.00\n";
        // The first corner is repeated to close the outline, which makes four points.
        for (const Vec3d corner : {a, b, c, a}) text += line_of(corner, 14, 6);
    }
    return text;
}

void scan_numbers(const std::string& name) {
    std::FILE* file = std::fopen(name.c_str(), "r");
    double value = 0;
    // When fscanf meets a character that starts no number, such as the star, it returns 0 and
    // fgetc steps over it. The loop begins with 0 too, so the first character goes unread; here it
    // is a blank.
    for (int found = 0; found != EOF; found = std::fscanf(file, "%lf", &value)) {
        if (found == 0) std::fgetc(file);
        benchmark::DoNotOptimize(value);
    }
    std::fclose(file);
}

FRAVEL_BENCH(triangles) {
    const kit::Scratch scratch;
    const Cost few = cost_of(scratch, triangles(20000), 5);
    const Cost many = cost_of(scratch, triangles(200000), 3);
    // This must come after the larger run, which leaves its 200,000 triangles in surface.dat.
    const double plain = bench::seconds([&] { scan_numbers(scratch.zone("surface.dat")); });
    bench::at_most("200,000 triangles, times as long as 20,000", many.seconds / few.seconds, 12);
    bench::at_most("200,000 triangles, megabytes", many.megabytes, 64);
    bench::at_most("200,000 triangles, times as long as a pass of fscanf", many.seconds / plain, 3);
}

}  // namespace
}  // namespace fravel::surfprep
