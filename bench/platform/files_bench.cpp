/*
 * Compares the text reader with fscanf and the unformatted writer with plain fwrite calls, each
 * pair on the same million lines or records. Input is prepared and old output removed outside the
 * timed work. The reading target is a speed-up, plain over ours, while the writing target is a
 * share of the plain time, ours over plain.
 */
#include <array>
#include <cstdio>
#include <random>

#include "bench/kit/bench.hpp"
#include "platform/io/text_file.hpp"
#include "platform/io/unformatted_file.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::platform {
namespace {

constexpr int million = 1'000'000;

FRAVEL_BENCH(list_directed_reading) {
    const kit::Scratch scratch;
    std::mt19937 random(1);
    std::uniform_real_distribution<float> coordinate(-500, 500);
    TextWriter points = TextWriter::create("points.txt").value();
    for (int i = 0; i < million; ++i) {
        // A value such as -500.0000 takes 9 of the 12 columns, so blanks part the numbers for %f.
        const auto field = [&] { return field_f(coordinate(random), 12, 4); };
        points.write_line(field(), field(), field());
    }
    points.close();

    float x = 0;
    float y = 0;
    float z = 0;
    const double plain = bench::seconds([&] {
        std::FILE* const file = std::fopen("points.txt", "r");
        while (std::fscanf(file, "%f %f %f", &x, &y, &z) == 3) benchmark::DoNotOptimize(z);
        std::fclose(file);
    });
    const double ours = bench::seconds([&] {
        TextReader file = TextReader::open("points.txt").value();
        // The count must match the lines written above, as this loop does not look for the end of
        // the file.
        for (int i = 0; i < million; ++i) file.read("a point", x, y, z);
    });
    bench::at_least("list-directed x y z lines: times as fast as fscanf", plain / ours, 3);
}

FRAVEL_BENCH(unformatted_writing) {
    const kit::Scratch scratch;
    const std::array<float, 6> fields = {1, 2, 3, 4, 5, 6};
    const auto remove_file = [] { std::remove("records.bin"); };

    const auto write_plainly = [&] {
        // A record is the length 24, six floats and the length again: 32 bytes from 8 calls.
        const std::int32_t length = sizeof fields;
        std::FILE* const file = std::fopen("records.bin", "wb");
        for (int i = 0; i < million; ++i) {
            std::fwrite(&length, sizeof length, 1, file);
            for (const float field : fields) std::fwrite(&field, sizeof field, 1, file);
            std::fwrite(&length, sizeof length, 1, file);
        }
        std::fclose(file);
    };
    const auto write_records = [&] {
        UnformattedWriter file = UnformattedWriter::create("records.bin").value();
        for (int i = 0; i < million; ++i) {
            file.write(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
        }
        file.close();
    };
    // Removing the file before each try keeps the cost of emptying an old one out of the timed
    // work. If there is none yet, std::remove fails and its result is ignored.
    const double plain = bench::seconds(write_plainly, 3, remove_file);
    const double ours = bench::seconds(write_records, 3, remove_file);
    bench::at_most("24-byte unformatted records: time over one fwrite per field", ours / plain, 1);
}

}  // namespace
}  // namespace fravel::platform
