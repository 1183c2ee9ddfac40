/*
 * Checks that reading direct-access records through a Unit costs no more processor time than one
 * fread per float. It writes a million records of three reals, then sums the fields of that one
 * file both ways. The sums must agree before the ratio of the two times is printed.
 */
#include <array>
#include <cstdio>
#include <stdexcept>

#include "bench/kit/bench.hpp"
#include "foundation/records/fichbin.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::foundation {
namespace {

constexpr int million = 1'000'000;

/// Returns where the first record lies.
int write_points(const char* name) {
    Unit unit = *fb_open_direct(name, OpenMode::create, "3R");
    for (int i = 0; i < million && fb_write_next(unit) == WF_OK; ++i) {
        fb_put_rn(unit, std::array{static_cast<float>(i), 1.F, 2.F});
    }
    if (fb_close(unit) != WF_OK) throw std::runtime_error("cannot write the points");
    return unit.header().header_length + record_zero_size;
}

FRAVEL_BENCH(direct_reading) {
    const kit::Scratch scratch;
    const int first_record = write_points("points.bas");

    double plain_sum = 0;
    const double plain = bench::seconds([&] {
        std::FILE* const file = std::fopen("points.bas", "rb");
        std::fseek(file, first_record, SEEK_SET);
        for (float field = 0; std::fread(&field, sizeof field, 1, file) == 1;) plain_sum += field;
        std::fclose(file);
    });
    double our_sum = 0;
    const double ours = bench::seconds([&] {
        Unit unit = *fb_open_direct("points.bas", OpenMode::read, "3R");
        while (fb_read_next(unit) == WF_OK) {
            for (int field = 0; field < 3; ++field) our_sum += fb_get_r(unit);
        }
    });
    // Both sums grow over the default three tries, so the two timings must keep the same number of
    // tries. Whole numbers of this size add up exactly in a double: one pass gives
    // 500,002,500,000.
    if (our_sum != plain_sum) throw std::runtime_error("the two readings differ");
    bench::at_most("direct \"3R\" records: time over one fread per field", ours / plain, 1);
}

}  // namespace
}  // namespace fravel::foundation
