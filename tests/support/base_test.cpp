/*
 * Checks the surface base: a main file of 48-byte entity records and side files of 12-byte records
 * that hold the lists belonging to each entity. Entities are numbered from 10, and a list is
 * opened for an entity, filled record by record and then closed with a terminator. Several tests
 * call gbfert and then use another SurfaceBase, or read the bytes directly, so that they see what
 * reached the disk. The Part tests share one base of four entities, numbered 10 to 13 in the order
 * in which they are written.
 */
#include <cmath>

#include <gmock/gmock.h>

#include "foundation/frames/reperes.hpp"
#include "platform/io/stop.hpp"
#include "support/axes/litran.hpp"
#include "support/base/basesurf.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"
#include "tests/kit/surface_base.hpp"
#include "tests/kit/tool_files.hpp"

namespace fravel::support {
namespace {

using namespace foundation;
using namespace kit;
using namespace testing;

// One whole side-file record, three floats in 12 bytes, for comparison with raw file contents.
const std::string terminator = bytes_of(99998.0F, 99998.0F, 99998.0F);

class Base : public Test {
protected:
    /// What follows the header, the stored format and record 0.
    [[nodiscard]] std::string records_of(std::string_view file) const {
        return read_file(scratch.zone(file)).substr(160 + 6 + 128);
    }

    static std::string image(const std::array<float, 12>& fields) { return bytes_of(fields); }

    /// One active entity with these records as its list, which is left open.
    void write_open_list(SideFileKind kind, const std::vector<SidePoint>& records) {
        // The helper needs an empty base, since it expects the first entity number, 10. A failed
        // ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(*base.gbcrent(EntityKind::surface), 10);
        ASSERT_EQ(base.gbecf3(10, entity_active), WF_OK);
        ASSERT_EQ(base.gbfinsf(10, kind), WF_OK);
        for (const SidePoint record : records) base.gbajsf(kind, record);
    }

    Scratch scratch{"a zone"};
    SurfaceBase base;
};

TEST(BaseRecords, LargeRecordNumbersAreSplit) {
    // From 5000000 on, the number is split into negated thousands and a remainder, so 123456789
    // gives -123456 and 789. The negative sign tells gbrecp which form it has; a float alone could
    // not hold such a number exactly.
    const std::vector<std::pair<int, SplitNumber>> cases = {
        {4999999, {4999999, 0}}, {5000000, {-5000, 0}}, {123456789, {-123456, 789}}};
    for (const auto& [number, split] : cases) {
        EXPECT_EQ(gbdecp(number), split);
        EXPECT_EQ(gbrecp(split), number);
    }
    // Halves round away from zero.
    EXPECT_EQ(rounded(-2.5F), -3);
    // Parts that are out of range or not a number still have to give a defined, very large result.
    EXPECT_GT(gbrecp({-1e30F, NAN}), 1000000000);
}

TEST_F(Base, AMissingBaseIsNotCreatedByReading) {
    EXPECT_EQ(base.gblirec(1).error(), GB_REFUSED);
    EXPECT_EQ(base.gbouvvi(), GB_REFUSED);
    EXPECT_EQ(base.gblidm(10).error(), GB_REFUSED);
    EXPECT_EQ(base.gbenc(BoxFilter::all), gbencin());
    EXPECT_EQ(base.gbencdm(BoxFilter::all), box_of_nothing);
    // With nothing to measure, the interval is inverted, its lower end above its upper end.
    EXPECT_EQ(base.gbmxf7(), Interval({99999, -99999}));
    EXPECT_FALSE(exists(scratch.zone("basepart.bas")) || exists(scratch.zone("basevisu.bas")));
}

TEST_F(Base, EntitiesAreAppendedAndCountedAcrossRuns) {
    EXPECT_EQ(*base.gbcrent(EntityKind::surface), 10);
    EXPECT_EQ(*base.gbcrent(EntityKind::limit_curve), 11);
    // The first object has to close its files before the second one opens them and continues at
    // 12.
    base.gbfert();

    SurfaceBase next_run;
    EXPECT_EQ(*next_run.gbcrent(EntityKind::surface), 12);
    EXPECT_EQ(next_run.gbcrent(EntityKind{3}).error(), GB_REFUSED);
    EXPECT_THAT((std::array{next_run.gbecf3(12, 1), next_run.gbecf4(12, 4),
                            next_run.gbecf5(12, 2009), next_run.gbecf6(12, 3),
                            next_run.gbecf7(12, 0.25F), next_run.gbecpt(12, {-12345, 678})}),
                Each(WF_OK));
    // Entity 13 was never created, so writing to it is refused rather than extending the file.
    EXPECT_EQ(next_run.gbecf3(13, 1), GB_REFUSED);
    next_run.gbfert();

    // These are records 1 to 12: the header with last record number 12, eight zero records, then
    // entities 10, 11 and 12. The final number is split over fields 10 and 12, as -12345 and 678,
    // which gblich joins again to 12345678.
    EXPECT_EQ(records_of("basepart.bas"),
              image({12, 2, 1}) + std::string(8 * 48, '\0') + image({1}) + image({2}) +
                  image({1, 0, 1, 4, 2009, 3, 0.25F, 0, 0, -12345, 0, 678}));
    EXPECT_EQ(*base.gblif5(12), 2009);
    EXPECT_EQ(*base.gblif7(12), 0.25F);
    EXPECT_THAT(*base.gblich(12, 10), FieldsAre(12345678, 0));
}

TEST_F(Base, ABaseOpenForReadingRefusesWritesAndStaysReadable) {
    write_surface_base({plate({{0, 1}, {0, 1}}, 0)});
    EXPECT_EQ(base.gbecf3(10, 3), WF_BADMODE);
    // The same call appends when it is the first one on an object, as in the test before; here the
    // base is already open for reading.
    EXPECT_EQ(base.gbcrent(EntityKind::surface).error(), WF_BADMODE);
    EXPECT_THROW(base.gbajvi({}), platform::IoError);
    EXPECT_EQ(base.gblivi(1000).error(), WF_NOTFOUND);
    EXPECT_EQ(*base.gblif3(10), 1);
    EXPECT_EQ(*base.last_record(), 10);
    EXPECT_TRUE(is_terminator(*base.gblivi(1)));
}

TEST_F(Base, EveryListEndsWithOneTerminatorEvenAnEmptyOne) {
    write_open_list(SideFileKind::machining_patches, {{1, 2, 3}});
    base.gbhdus();
    // The second call finds no open list and must not add another terminator.
    base.gbhdus();
    EXPECT_EQ(*base.gblihd(10), 4);

    // This list gets no records, yet it still has to end with a terminator.
    ASSERT_EQ(base.gbfinus(*base.gbcrent(EntityKind::surface)), WF_OK);
    base.gbhdus();
    base.gbfert();
    // Records 3 and 4 are the first list and its terminator. Record 6 is the terminator of the
    // empty list, and that is where field 10 of entity 11 points. The record before each list is a
    // terminator too.
    EXPECT_EQ(records_of("baseusis.bas"), terminator + terminator + bytes_of(1.0F, 2.0F, 3.0F) +
                                              terminator + terminator + terminator);
    EXPECT_EQ(*base.gblihd(10), 6);
    EXPECT_EQ(*base.gblif10(10), 3);
    EXPECT_EQ(*base.gblif10(11), 6);
}

TEST_F(Base, OpeningForUpdateTerminatesAListLeftOpen) {
    write_open_list(SideFileKind::display_polylines, {{1, 2, 3}});
    // Sets the header to the three records written so far; the list still has no terminator when
    // the files are closed.
    ASSERT_EQ(base.gbecch(header_record, 8, 3), WF_OK);
    base.gbfert();

    // A new object opens the base for reading and must leave the open list as it is, at three
    // records.
    EXPECT_EQ(SurfaceBase().gbouvvi(), WF_OK);
    EXPECT_EQ(records_of("basevisu.bas").size(), 3 * 12U);

    // This object opens for update, which adds the missing terminator as record 4.
    EXPECT_EQ(base.gbouvvi(), WF_OK);
    EXPECT_EQ(*base.gblihd(8), 4);
    EXPECT_EQ(base.gbence(10), Box({{1, 1}, {2, 2}, {3, 3}}));
}

TEST_F(Base, ADamagedListIsAnErrorRatherThanALoopOrAWrongBox) {
    // In turn: no terminator, a coordinate of -2e6, a face list that stops at the end of the file,
    // a face record starting with -1, and one holding 1e20.
    const std::vector<std::pair<SideFileKind, std::vector<SidePoint>>> lists = {
        {SideFileKind::display_polylines, {{1, 2, 3}}},
        {SideFileKind::display_polylines, {{1, -2e6, 3}, list_terminator}},
        {SideFileKind::display_faces, {{2, 0, 0}, {1, 0, 0}, {1, 2, 3}}},
        {SideFileKind::display_faces, {{2, 0, 0}, {-1, 0, 0}, {0, 0, 0}, list_terminator}},
        {SideFileKind::display_faces, {{1, 0, 0}, {1, 1e20, 0}, {1, 2, 3}, list_terminator}},
    };
    for (const auto& [kind, records] : lists) {
        for (const char* file : {"basepart.bas", "basevisu.bas", "baseface.bas"}) {
            // Without this the next round would append to the old base and get entity 11 instead
            // of 10.
            kit::remove(scratch.zone(file));
        }
        write_open_list(kind, records);
        base.gbfert();
        EXPECT_THROW((void)SurfaceBase().gbenc(BoxFilter::all), platform::IoError);
    }
}

TEST_F(Base, AHeaderThatCountsMoreThanTheFileHoldsIsAnError) {
    write_surface_base({{}});
    base.gbmode(BaseOpenMode::update);
    // 2e9 still fits an int, but no file of this size holds so many records.
    ASSERT_EQ(base.gbecch(header_record, header_field::record_count, 2e9F), WF_OK);
    base.gbfert();
    EXPECT_EQ(base.gblirec(10).error(), WF_NOTFOUND);
}

TEST_F(Base, AFullDiskEndsTheRun) {
    const auto register_entities = [this] {
        // A hundred records of 48 bytes make 4800 bytes, well over the limit of 2000. The child
        // process is needed because the failure ends the program.
        for (int i = 0; i < 100; ++i) (void)base.gbcrent(EntityKind::surface);
        base.gbfert();
    };
    EXPECT_EQ(scratch.run_forked(register_entities, {.file_size_limit = 2000}).exit_code, 2);
}

class Part : public Base {
protected:
    Part() {
        BaseEntity machined = plate({{0, 10}, {0, 20}}, 1);
        machined.allowance = 0.5F;
        // The second record is a separator, marked by its z value, so its x of 500 must not widen
        // any box.
        machined.display_polylines.push_back({{-1, 0, 1}, {500, 0, separator}});
        machined.box = Box{{-1, 10}, {0, 20}, {1, 1}};

        BaseEntity excluded = plate({{0, 30}, {0, 5}}, 2);
        excluded.exclusion = not_machined;
        // The thousands give the group: 2999 belongs to group 2, while 3000 below belongs to group
        // 3.
        excluded.group_and_type = 2999;
        excluded.allowance = 9;

        BaseEntity without_box = plate({{0, 70}, {0, 70}}, 70);
        // A separator as lower x marks the stored box as absent.
        without_box.box = Box{{separator, 0}};
        without_box.group_and_type = 3000;

        const BaseEntity faces_only{
            .allowance = -4,
            .display_faces = {{{{{{1, 1, -6}}, {{separator, 0, 0}}}, {{{1, -7, 0}}}}, false}}};
        write_surface_base({machined, excluded, without_box, faces_only});
    }
};

TEST_F(Part, QueriesTakeTheActiveEntitiesThatPassTheFilter) {
    EXPECT_EQ(*base.gblif3(12), entity_without_box);
    // Lists give this box: x from -1 comes from the extra polyline, y from -7 and z from -6 from
    // the faces. The filter `all` adds the excluded plate, hence x up to 30 and z up to 2. Entity
    // 12 counts in neither, although gbence still measures it when asked by number.
    EXPECT_EQ(base.gbenc(BoxFilter::machined_only), Box({{-1, 10}, {-7, 20}, {-6, 1}}));
    EXPECT_EQ(base.gbenc(BoxFilter::all), Box({{-1, 30}, {-7, 20}, {-6, 2}}));
    EXPECT_EQ(base.gbence(12), Box({{0, 70}, {0, 70}, {70, 70}}));
    // gbencdm uses the stored boxes instead, so the -7 and -6 of the faces do not appear.
    EXPECT_EQ(base.gbencdm(BoxFilter::machined_only), Box({{-1, 10}, {0, 20}, {1, 1}}));
    EXPECT_EQ(base.gbencdm(BoxFilter::all), Box({{-1, 30}, {0, 20}, {1, 2}}));
    // Only the 0.5 of the first entity counts; the excluded 9 and the -4 of the faces do not.
    EXPECT_EQ(base.gbmxf7(), Interval({0.5F, 0.5F}));
}

TEST_F(Part, BoxesAreInTheCalculationFrame) {
    // The frame's x axis is the old y, its y axis the old -x, and its origin lies at z = 100. A
    // point (x, y, z) therefore becomes (y, -x, z - 100): x from 0 to 30 turns into y from -30 to
    // 0, and z = 2 into -98.
    const Matrix frame = frame_of({0, 1, 0}, {-1, 0, 0}, {0, 0, 100});
    ASSERT_EQ(rep_define_matrices(FRAME_CALCUL, {frame, geo_inverse(frame)}), WF_OK);
    EXPECT_EQ(base.gbence(11), Box({{0, 5}, {-30, 0}, {-98, -98}}));
    EXPECT_EQ(base.gbencdm(BoxFilter::all), Box({{0, 20}, {-30, 1}, {-99, -98}}));
}

TEST_F(Part, AGroupIsUpdatedEvenAfterAQueryOpenedTheBaseForReading) {
    (void)base.gbmxf7();
    // The query left the base open for reading, so the group updates have to get write access
    // themselves. Group 2 is entity 11, whose field 3 becomes 3; group 1 is entities 10 and 13,
    // which get 0.75.
    base.gbgret3(2);
    base.gbgrf7(1, 0.75F);

    std::vector<std::pair<int, float>> entities;
    for (int i = 10; i <= 13; ++i) entities.emplace_back(*base.gblif3(i), *base.gblif7(i));
    EXPECT_THAT(entities, ElementsAre(Pair(1, 0.75F), Pair(3, 9), Pair(2, 0), Pair(1, 0.75F)));
}

}  // namespace
}  // namespace fravel::support
