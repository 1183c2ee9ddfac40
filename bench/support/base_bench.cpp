/*
 * Times two uses of the surface base: registering entities, as their number grows tenfold, and
 * reading points from a side file, against bare fread calls. Both verdicts are ratios of two
 * timings from the same run, so the limits do not hang on the speed of the machine. The timed
 * functions each open a SurfaceBase or file of their own, so the cost of opening is part of what
 * is timed.
 */
#include <cstdio>
#include <stdexcept>

#include "bench/kit/bench.hpp"
#include "support/base/basesurf.hpp"
#include "support/run/require.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::support {
namespace {

// Passes the outcome through require_ok and hands on what that returns, so a call can be checked
// and its value used in one expression.
template <class Outcome>
auto checked(Outcome outcome) {
    return require_ok(outcome, "the surface base", "access");
}

// The number that gbcrent returns must be kept, since the five writes that follow name the entity
// by it.
void register_entities(int count) {
    SurfaceBase base;
    for (int i = 0; i < count; ++i) {
        const int entity = checked(base.gbcrent(EntityKind::surface));
        checked(base.gbecf3(entity, entity_active));
        checked(base.gbecf4(entity, 1));
        checked(base.gbecf5(entity, 1009));
        checked(base.gbecf6(entity, 0));
        checked(base.gbecf7(entity, 0.5F));
    }
    base.gbfert();
}

FRAVEL_BENCH(registering_entities) {
    const kit::Scratch scratch;
    const auto seconds_for = [&](int count) {
        // Removing basepart.bas lets a run begin with no entities. If the file stayed, later runs
        // would add to those of earlier ones and the two counts would no longer be 10,000 and
        // 100,000.
        return bench::seconds([&] { register_entities(count); }, 9,
                              [&] { kit::remove(scratch.zone("basepart.bas")); });
    };
    bench::at_most("registering 100,000 entities, times as long as 10,000",
                   seconds_for(100000) / seconds_for(10000), 12);
}

// The face is begun for a newly created entity, then takes its points one by one, and gbhdfa and
// gbfert end the work in that order.
void write_faces(int points) {
    SurfaceBase base;
    checked(base.gbfinfa(checked(base.gbcrent(EntityKind::surface))));
    for (int i = 0; i < points; ++i) base.gbajfa({i * 0.001, 1, 2});
    base.gbhdfa();
    base.gbfert();
}

void read_with_gblifa(int points) {
    SurfaceBase base;
    checked(base.gbouvfa());
    // Records are counted from 1, so the last one read is number points itself.
    for (int record = 1; record <= points; ++record) {
        // Keeps the compiler from dropping a read whose result nobody uses.
        benchmark::DoNotOptimize(checked(base.gblifa(record)));
    }
}

void read_with_fread(const std::string& name, int fields) {
    std::FILE* file = std::fopen(name.c_str(), "rb");
    for (int i = 0; i < fields; ++i) {
        float value = 0;
        if (std::fread(&value, sizeof value, 1, file) != 1) throw std::runtime_error("short file");
        benchmark::DoNotOptimize(value);
    }
    std::fclose(file);
}

FRAVEL_BENCH(reading_a_side_file) {
    constexpr int points = 1000000;
    const kit::Scratch scratch;
    write_faces(points);
    const double ours = bench::seconds([] { read_with_gblifa(points); }, 7);
    // A point is three floats, so a million points cost three million fread calls. A limit of 2
    // thus lets one gblifa take as long as six of them.
    const double plain =
        bench::seconds([&] { read_with_fread(scratch.zone("baseface.bas"), 3 * points); }, 7);
    bench::at_most("a million points through gblifa, times as long as one fread per field",
                   ours / plain, 2);
}

}  // namespace
}  // namespace fravel::support
