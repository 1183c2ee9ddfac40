/*
 * Exercises the block store that holds surfaces, then the pole store and the NURBS record file.
 * The store tests follow the chain of blocks: each block links to its neighbours, a negative next
 * link marks it as taken, and releasing everything must leave one free block. The pole tests write
 * through the library and look at the raw bytes as well as at what reads back, which pins the file
 * layout. Files are closed before their bytes are read.
 */
#include <algorithm>
#include <random>
#include <vector>

#include "surface/store/nurbs.hpp"
#include "surface/store/patchwork.hpp"
#include "surface/store/srfblall.hpp"
#include "tests/surface/fixtures.hpp"

namespace fravel::surface {
namespace {

using Store = InScratch;

// Block 1 with no predecessor and a positive link straight to the end block is the whole store as
// one free block.
bool is_empty(const SurfaceStore& store) {
    return store.getlnk(1) == Links{0, SurfaceStore::end_block};
}

TEST_F(Store, SplitsABlockOnlyWhenThreeDataWordsRemain) {
    SurfaceStore store;
    // A block takes one word more than its data, so block 1 can offer at most 5000 - 1 - 1 = 4998
    // words.
    EXPECT_EQ(store.allblc(4999), std::nullopt);
    EXPECT_EQ(store.allblc(41), 1);
    // Block 1 takes 41 words and one more, which puts the next block at 1 + 42 = 43.
    EXPECT_EQ(store.allblc(5), 43);

    store.relblc(1);
    // Taking 38 of the 41 free words would leave a block at 40 with two data words, too few to
    // split off, so the caller gets all 41.
    EXPECT_EQ(store.allblc(38), 1);
    EXPECT_EQ(store.data(1).size(), 41U);

    store.relblc(1);
    // With 37 words the rest starts at 39 and has three data words before 43, just enough. Block
    // 43 must then name 39 as its predecessor, and keeps its negative link because it is still
    // taken.
    EXPECT_EQ(store.allblc(37), 1);
    EXPECT_EQ(store.getlnk(39), (Links{1, 43}));
    EXPECT_EQ(store.getlnk(43), (Links{39, -49}));
}

TEST_F(Store, KeepsItsChainAndItsDataThroughRandomUse) {
    SurfaceStore store;
    std::vector<StoreBlock> taken;
    std::mt19937 random(1);
    // Each block is filled with its own number, so a write that strays into another block shows
    // when that one is released.
    const auto release = [&](std::size_t which) {
        const StoreBlock block = taken[which];
        ASSERT_THAT(store.data(block), testing::Each(static_cast<float>(block)));
        store.relblc(block);
        taken.erase(taken.begin() + which);
    };
    for (int round = 0; round < 2000; ++round) {
        // Two rounds in five release something, so allocations prevail and the store fills up. A
        // refused allocation just passes the round.
        if (!taken.empty() && random() % 5 < 2) {
            release(random() % taken.size());
        } else if (const auto block = store.allblc(1 + static_cast<int>(random() % 300))) {
            std::ranges::fill(store.data(*block), static_cast<float>(*block));
            taken.push_back(*block);
        }
        for (StoreBlock at = 1; at != SurfaceStore::end_block; at = store.lnkabs(at).next) {
            const StoreBlock next = store.lnkabs(at).next;
            // Links must agree in both directions, and two free neighbours must have been merged
            // into one.
            ASSERT_EQ(store.lnkabs(next).previous, at);
            ASSERT_FALSE(store.blclib(at) && store.blclib(next));
        }
    }
    while (!taken.empty()) release(0);
    EXPECT_TRUE(is_empty(store));
}

TEST_F(Store, ReleasesASurfaceWithAllItsParts) {
    const std::string arc = arc_text({.to = 1});
    const std::string segment = segment_text({}, {1, 0, 0});
    const std::string simple = bezier_curve_text({{}, {1, 2, 3}});
    for (const std::string& text :
         {revolution_text({}, {0, 0, 1}, 0, 1, composite_text({arc, segment, arc})),
          revolution_text({}, {0, 0, 1}, 0, 1, simple), ruled_text({simple}, {arc}),
          ruled_text({segment}, {segment})}) {
        StoreSurface surface = read_store_surface(text);
        libblc(surface.store, surface.block);
        // A second release of the same block must change nothing.
        libblc(surface.store, surface.block);
        EXPECT_TRUE(is_empty(surface.store)) << text;
    }
}

TEST_F(Store, StopsOnMisuse) {
    SurfaceStore store;
    const StoreBlock segment = alltyp(store, StoreType::LineSegment);
    const StoreBlock frame = alltyp(store, StoreType::FrameBlock);
    const StoreBlock outer = allocate_composite(store, 1).value();
    // Nesting composite curves is accepted here; it is the release of the outer one that stops the
    // program.
    append_member(store, outer, 0, allocate_composite(store, 0).value());
    // The messages name types and addresses: the segment is type 27 at 1, the frame type 40, the
    // outer curve is at 25. In the last case 4950 words still fit, but fewer than the 41 of a
    // revolution surface remain.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { libblc(store, segment); }, "type 27 unknown @1"},
        {[&] { lbcsmp(store, frame); }, "Unknown simple curve type: 40"},
        {[&] { libblc(store, outer); }, "Composite curve @1 in a composite curve @25"},
        {[&] { libblc(store, -3); }, "Invalid address: -3"},
        {[&] { chktpb(store, frame, StoreType::ArcCurve); }, "Bloc type 40 <> 14"},
        {[&] { store.CATBLC(outer, segment); }, "25 1  non-contiguous"},
        {[&] { (void)store.allblc(4950), (void)alltyp(store, StoreType::RevolutionSurface); },
         "Not enough memory for type 11 (41)"},
    };
    for (const auto& [misuse, message] : cases)
        EXPECT_THAT(stop_message(misuse), HasSubstr(message));
}

TEST_F(Store, ListsItsChain) {
    const auto list = [] {
        SurfaceStore store;
        store.data(store.allblc(1).value()).front() = 2.5;
        store.dbxent();
        store.dmpstk("all");
    };
    // A star marks a block that is not free. `dbxent` lists links only, while `dmpstk` adds the
    // data of the taken block.
    EXPECT_THAT(lines_of(scratch.run_forked(list).out),
                testing::ElementsAre(" Pile * dbx :", "   1 :     0     3*", "   3 :     1  5000 ",
                                     "5000 :     3     0*", " Fin de pile",
                                     " Pile all :", " ************", "   1 :     0     3*",
                                     "   2 :      2.50", " ************", "   3 :     1  5000 ",
                                     " ************", "5000 :     3     0*", " Fin de pile"));
}

using Poles = InScratch;

// Opening again keeps the records already there, which the test relies on to read back what it
// wrote and closed.
platform::DirectFile records_file() {
    return platform::DirectFile::open("nurbs.res", platform::Access::update_or_create,
                                      nurbs_record_length)
        .value();
}

TEST_F(Poles, NurbsRecordsHaveTheirLayoutAndReadBack) {
    CurrentSurface written;
    load_nurbs(written, nurbs_hills(3, 2, 2, 1, {8, 4, 0}));
    const NurbsDescription& nurbs = *written.shape_if<NurbsDescription>();
    platform::DirectFile file = records_file();
    // The result is the last record written. From record 2 on come 6 poles, 6 knots along u (3 + 2
    // + 1), 4 along v (2 + 1 + 1) and 7 further records after the first, which ends at 25.
    EXPECT_EQ(ecnurb(file, 2, nurbs, written.poles()), 2 + 6 + 6 + 4 + 7);
    file.close();

    const std::string bytes = read_file("nurbs.res");
    // Records count from 1, and only the leading bytes of each are compared.
    const auto begins = [&](int record, const std::string& values) {
        return bytes.substr((record - 1) * nurbs_record_length, 16).starts_with(values);
    };
    EXPECT_TRUE(begins(3, bytes_of(3, 2)));
    // Poles start at record 4, so this is the second one, halfway along the 8 units of u.
    EXPECT_TRUE(begins(5, bytes_of(4.0F, 0.0F)));
    EXPECT_TRUE(begins(10, bytes_of(2, 1)));
    EXPECT_TRUE(begins(11, bytes_of(1, 1)));
    EXPECT_TRUE(begins(13, bytes_of(0.0F, 1.0F)));
    EXPECT_TRUE(begins(14, bytes_of(6)));
    EXPECT_TRUE(begins(21, bytes_of(4)));

    file = records_file();
    CurrentSurface read;
    read.load(read_nurbs_records(file, 2, read.poles()));
    // Equality is exact, without tolerance, because the poles and knots must come back unchanged.
    for_grid({}, [&](double u, double v) { EXPECT_EQ(read.calpo(u, v), written.calpo(u, v)); });

    // Each damage makes one count or degree impossible, such as 3 knots where 2 poles of degree 1
    // need 4. Rewriting all records first undoes the previous damage.
    for (const auto& [record, damage] : {std::pair(21, 3), {14, 1 << 30}, {10, 29}, {3, 1 << 30}}) {
        EXPECT_EQ(ecnurb(file, 2, nurbs, written.poles()), 25);
        file.write(record, damage, 1);
        EXPECT_THROW((void)read_nurbs_records(file, 2, read.poles()), platform::IoError) << record;
    }
}

TEST_F(Poles, ALargeGridSpillsIntoTheScratchFile) {
    const Nurbs hills = nurbs_hills(320, 315, 3, 2, {100, 80, 9});
    CurrentSurface surface(Swap::off, PoleStore("$TMP/pol.tmp"));
    load_nurbs(surface, hills);
    // The last rows are evaluated because the poles from number 100000 on lie there: 320 * 315 is
    // 100800, so 800 of them spill.
    for_grid({{0, 1}, {0.98F, 1}}, [&](double u, double v) {
        EXPECT_TRUE(near(surface.calpo(u, v), textbook_point(hills, u, v)));
    });

    PoleStore& poles = surface.poles();
    // Poles are numbered along u first: 100000 is column 160 of row 312, since 312 * 320 + 160 =
    // 100000.
    const WeightedPole first_spilled = poles.polget(100000 % 320, 100000 / 320);
    poles.ecpold({0.1, 0.2, 0.3}, 99999);
    poles.ecpold({0.4, 0.5, 0.6}, 100000);
    EXPECT_EQ(poles.chpold(99999), Vec3d(0.1, 0.2, 0.3));
    EXPECT_EQ(poles.chpold(100000), Vec3d(0.4, 0.5, 0.6));
    poles.close();

    const std::string bytes = read_file(scratch.tmp("pol.tmp"));
    // Both kinds of pole share the file in records of 24 bytes. The first spilled pole is at its
    // start, while double-precision pole 100000 takes record 100000 and so sets the size.
    EXPECT_EQ(bytes.size(), 100000U * 24);
    EXPECT_EQ(value_at<WeightedPole>(bytes, 0), first_spilled);
    EXPECT_EQ(value_at<Vec3d>(bytes, 99999 * 24), Vec3d(0.4, 0.5, 0.6));
}

TEST_F(Poles, RefusesAGridThatTheFileCannotHold) {
    platform::TextReader file = reader_of("1 2 3 1\n2e6 0 0 1\n");
    PoleStore poles;
    EXPECT_THROW(poles.lipolf(100000, 100000, file), platform::IoError);
    // The product of these two counts is a plausible 2, so each count has to be checked by itself.
    EXPECT_THROW(poles.lipolf(-1, -2, file), platform::IoError);
    EXPECT_THROW(poles.lipolf(2, 1, file), platform::IoError);
}

}  // namespace
}  // namespace fravel::surface
