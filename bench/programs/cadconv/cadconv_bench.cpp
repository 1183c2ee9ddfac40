// The translators stream, and STL converts no slower than `fscanf` reads it.
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/kit/bench.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::cadconv {
namespace {

constexpr int triangle_count = 500'000;
constexpr int patch_count = 200'000;
constexpr double most_megabytes = 32;

using Stream = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Opens the file named "in", the name that the answers to cadconv also give. The stream closes
// when it leaves scope, so what a writer buffered is flushed before the program reads it.
Stream open_input(const char* mode) {
    Stream stream(std::fopen("in", mode), std::fclose);
    if (!stream) throw std::runtime_error("cannot open the input");
    return stream;
}

/// Coordinates with all their digits in use.
double wavy(int index, int axis) {
    // The axis shifts the phase by one radian, so x, y and z differ; all stay within 300 of zero.
    return 300 * std::sin(0.37 * index + axis);
}

void write_stl() {
    const Stream file = open_input("w");
    std::fputs("solid waves\n", file.get());
    for (int i = 0; i < triangle_count; ++i) {
        // The normal has length 1, as 0.36 + 0.64 = 1, but it is not computed from the corners.
        std::fprintf(file.get(), "  facet normal %e %e %e\n    outer loop\n", 0.6 * std::cos(i),
                     0.6 * std::sin(i), 0.8);
        // Triangle i takes points i to i + 2 and so shares two with the next: 0 1 2, then 1 2 3.
        for (int k = i; k < i + 3; ++k) {
            std::fprintf(file.get(), "      vertex %e %e %e\n", wavy(k, 0), wavy(k, 1), wavy(k, 2));
        }
        std::fputs("    endloop\n  endfacet\n", file.get());
    }
    std::fputs("endsolid waves\n", file.get());
}

void scan_stl() {
    const Stream file = open_input("r");
    float v[12];
    int count = 0;
    // %*s assigns nothing, so a match returns 0, while an empty file returns EOF.
    if (std::fscanf(file.get(), "solid %*s") != 0) throw std::runtime_error("no solid");
    // Each pass fills 3 values of the normal and 9 of the corners. At "endsolid" the word facet
    // does not match, so fscanf returns 0 and the loop ends.
    while (std::fscanf(file.get(),
                       " facet normal %f %f %f outer loop vertex %f %f %f vertex %f %f %f"
                       " vertex %f %f %f endloop endfacet",
                       v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7, v + 8, v + 9, v + 10,
                       v + 11) == 12) {
        ++count;
    }
    if (count != triangle_count) throw std::runtime_error("triangles are missing");
}

/// Patches of 4 by 4 poles.
void write_patches(const char* record, const char* pole, const char* end_of_row) {
    // The pole text is a printf format and must take exactly three doubles.
    const Stream file = open_input("w");
    for (int i = 0; i < 16 * patch_count; ++i) {
        // The record text comes before poles 0, 16, 32 and so on; the end of a row follows poles
        // 3, 7, 11 and 15 of each patch.
        if (i % 16 == 0) std::fputs(record, file.get());
        std::fprintf(file.get(), pole, wavy(i, 0), wavy(i, 1), wavy(i, 2));
        if (i % 4 == 3) std::fputs(end_of_row, file.get());
    }
}

/// Returns the peak of memory, in megabytes.
double convert(const kit::Scratch& scratch, const std::string& flag, const std::string& answers) {
    // This empty file, frvitf.stl for instance, must be in place before the program starts.
    kit::write_file(scratch.tmp("frvitf." + flag), "");
    const kit::Outcome outcome = scratch.run("cadconv", {.input = answers});
    if (outcome.exit_code != 0) throw std::runtime_error(outcome.err);
    return outcome.peak_megabytes;
}

FRAVEL_BENCH(stl) {
    const kit::Scratch scratch;
    write_stl();
    double megabytes = 0;
    const double plain = bench::seconds(scan_stl);
    // The timed work includes the run of the program, and the megabytes kept are those of the last
    // try.
    const double ours =
        bench::seconds([&] { megabytes = convert(scratch, "stl", "in\nout\n0\n"); });
    bench::at_most("500,000 STL triangles, time over that of an fscanf pass", ours / plain, 1);
    bench::at_most("500,000 STL triangles, megabytes", megabytes, most_megabytes);
}

FRAVEL_BENCH(spac) {
    const kit::Scratch scratch;
    write_patches("S,POLES= 4 4\n", "%f %f %f\n", "FIN\n");
    bench::at_most("200,000 SPAC patches, megabytes", convert(scratch, "spc", "\n\nin\nout\n"),
                   most_megabytes);
}

FRAVEL_BENCH(unisurf) {
    const kit::Scratch scratch;
    write_patches(":K/4,4,", "(%f,%f,%f),\n", "");
    bench::at_most("200,000 Unisurf patches, megabytes", convert(scratch, "uni", "\n\nin\nout\n"),
                   most_megabytes);
}

}  // namespace
}  // namespace fravel::cadconv
