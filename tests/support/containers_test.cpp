/*
 * Checks tagged binary files, pools of linked points, dynamic arrays and the three sorts. Files
 * are written with one set of calls and compared as raw bytes or read back through nbin_read. The
 * sorts are held to the standard sort for the order of the keys, and to a plain quicksort kept
 * here for the place of equal keys. That order is unstable but fixed, and it has to be the same in
 * triind, f3sort and f2sort. Failures that end the program run in a child process.
 */
#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include <gmock/gmock.h>

#include "platform/io/stop.hpp"
#include "support/containers/cpoint.hpp"
#include "support/containers/f3sort.hpp"
#include "support/containers/farray.hpp"
#include "support/containers/nurbsbin.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"
#include "tests/kit/tagged_files.hpp"

namespace fravel::support {
namespace {

using namespace kit;
using namespace testing;

class TaggedFiles : public Test {
protected:
    static std::vector<Tagged> read_back(const std::string& name) {
        TaggedFile file = nbin_open(name, TaggedMode::existing);
        std::vector<Tagged> records;
        // An empty result ends the loop, whether the file is finished or a record is damaged.
        while (const auto record = file.nbin_read()) {
            records.push_back({record->tag, record->first, record->second});
        }
        return records;
    }

    Scratch scratch;
};

TEST_F(TaggedFiles, EveryTagHasItsPayload) {
    // The trailing blanks are not part of the file name, as the reads below show.
    TaggedFile file = nbin_open("résumé  ", TaggedMode::create);
    for (const char tag : std::string("bpcrdmenfx")) {
        EXPECT_EQ(file.nbin_write(tag, 2.9F, -2.9F), tag != 'x');
    }
    file.nbin_close();

    // The leading integer 256 lets a reader recognise the byte order. Integer payloads drop the
    // fraction towards zero, so 2.9 and -2.9 become 2 and -2. The unknown tag 'x' returns false
    // and leaves no byte behind.
    EXPECT_EQ(read_file("résumé"),
              bytes_of(256, 'b', 2.9F, -2.9F, 'p', 2.9F, -2.9F, 'c', 2, -2, 'r', 2, -2, 'd', 2, 'm',
                       2, 'e', 2.9F, -2, 'n', 2.9F, -2, 'f', 2.9F));
    EXPECT_EQ(read_back("résumé"), read_tagged_records("résumé"));
}

TEST_F(TaggedFiles, ReadingFollowsTheByteOrderAndEndsAtDamage) {
    // Here 256 is stored with its high bytes first, so the values that follow are read in the same
    // order: 3f c0 00 00 is 1.5 and 00 00 01 02 is 258. The explicit length 13 keeps the zero
    // bytes, at which a plain literal would end.
    write_file("other", std::string("\0\0\1\0n\x3f\xc0\0\0\0\0\1\2", 13));
    EXPECT_THAT(read_back("other"), ElementsAre(Tagged{'n', 1.5F, 258}));

    // An unknown tag hides the valid record after it, and a 'p' lacks its second real. Both end
    // the reading quietly after the first record.
    for (const std::string& tail : {bytes_of('x', 'd', 1), bytes_of('p', 1.0F)}) {
        write_file("damaged", bytes_of(256, 'd', 7) + tail);
        EXPECT_THAT(read_back("damaged"), ElementsAre(Tagged{'d', 7}));
    }
}

TEST_F(TaggedFiles, ARealBeyondItsIntegerIsRefused) {
    TaggedFile file = nbin_open("file", TaggedMode::create);
    // 2147483648 is one more than the largest 32-bit integer.
    for (const float value : {2147483648.0F, -3e9F, NAN}) {
        EXPECT_THROW(file.nbin_write('e', 0, value), platform::IoError);
    }
    // The smallest integer still fits, and the NAN is ignored because 'd' stores only its first
    // value. The refused records must leave nothing in the file, so this one is read back alone.
    file.nbin_write('d', -2147483648.0F, NAN);
    file.nbin_close();
    EXPECT_THAT(read_back("file"), ElementsAre(Tagged{'d', -2147483648.0F}));
}

TEST_F(TaggedFiles, FailuresEndTheProgram) {
    const Outcome missing = scratch.run_forked([] { read_back("none"); });
    EXPECT_EQ(missing.out, "*** Cannot open file none in mode r+b.\n");
    EXPECT_EQ(missing.exit_code, 255);

    const auto overflow = [] {
        TaggedFile file = nbin_open("file", TaggedMode::create);
        // Each record takes 9 bytes, so 200 of them pass the limit of 1000.
        for (int i = 0; i < 200; ++i) file.nbin_write('p', 1, 2);
        file.nbin_close();
    };
    EXPECT_EQ(scratch.run_forked(overflow, {.file_size_limit = 1000}).exit_code, 2);
}

TEST(PointPools, ListsRunAcrossBlocksAndSurviveARewind) {
    PointPool pool;
    EXPECT_EQ(pool.cpoint_free_all(), 0);
    // Two nodes per block make the four nodes below fill two blocks, so the list has to cross from
    // one to the other.
    pool.cpoint_set_block(2);
    // The head node holds only a number; the points allocated after it follow as its list.
    const NodeHandle head = pool.cpoint_new1(-3);
    const Polyline3 points = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    for (const Vec3 point : points) pool.cpoint_new3(point);

    const auto [count, first] = pool.cpoint_get1(head);
    EXPECT_EQ(count, -3);
    EXPECT_THAT(pool.cpoint_copy(first, 3), FieldsAre(points, null_node));
    // Asking for more nodes than the list has must throw instead of following the null link.
    EXPECT_THROW((void)pool.list(first, 4), std::out_of_range);

    pool.cpoint_rewind();
    // A rewind hands out the same nodes again in the same order, without releasing any block.
    EXPECT_EQ(pool.cpoint_new3({}), head);
    EXPECT_EQ(pool.cpoint_new1(0), first);
    // cpoint_new1 writes only the first coordinate, so the old 2 and 3 remain, and so does the old
    // link to the second point.
    EXPECT_EQ(pool.cpoint_get3(first).value, Vec3(0, 2, 3));
    EXPECT_EQ(pool.cpoint_get3(pool.cpoint_get_words(first).next).value, points[1]);
    EXPECT_EQ(pool.cpoint_free_all(), 2);
}

TEST(PointPools, TheLimitsEndTheProgram) {
    const auto fill = [](std::size_t block_size) {
        return Scratch().run_forked([block_size] {
            PointPool pool;
            pool.cpoint_set_block(block_size);
            for (int i = 0; i < 100000; ++i) pool.cpoint_new1(i);
        });
    };
    // With one node per block the table of blocks runs full; with three billion the allocation
    // itself fails. The exit codes tell the two apart.
    EXPECT_THAT(fill(1), FieldsAre(254, "", "cpoint: table overflow(99999 > 100000)\n", _));
    EXPECT_THAT(fill(3000000000), FieldsAre(255, "", HasSubstr("cannot allocate new block(0*"), _));
}

TEST(DynamicArrays, TheOffsetReachesEveryElementAndNothingElse) {
    ArrayCell cell;
    // An offset of 0 means failure, so the rest is pointless without this check.
    const std::int64_t offset = farray_alloc_f(cell, 3, 10);
    ASSERT_NE(offset, 0);
    EXPECT_EQ(farray_offset(cell), offset);
    // Elements have three words of 4 bytes, and there is room for 11 of them, as indices offset to
    // offset + 10 are all valid. The last one starts at byte 10 * 12 = 120.
    EXPECT_THAT(cell.block, AllOf(SizeIs(11 * 12), Each(std::byte{0})));
    EXPECT_EQ(cell.element(offset + 10).data(), &cell.block[120]);
    EXPECT_TRUE(cell.element(offset + 11).empty() && cell.element(offset - 1).empty());

    // The product is 4e18 words, or 1.6e19 bytes, which is more than a signed 64-bit size can
    // hold. The failed request must also reset the offset of the earlier array.
    EXPECT_EQ(farray_alloc_f(cell, 2000000000, 2000000000), 0);
    EXPECT_EQ(farray_offset(cell), 0);
}

// Sorts the keys in place and returns, for each new position, the index the key had before.
std::vector<int> sorted_order(std::vector<float>& keys) {
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    triind(keys, order);
    return order;
}

TEST(Sorts, AgreeWithTheStandardSortAndKeepRecordsWhole) {
    std::mt19937 random(1);
    // The sizes 11, 12 and 13 surround the point where a part becomes short enough for insertion,
    // and few distinct values force many equal keys.
    for (const int count : {0, 1, 2, 3, 11, 12, 13, 24, 100, 5000}) {
        for (const int distinct : {1, 3, 1000000}) {
            std::vector<float> original(count);
            for (float& key : original) key = static_cast<float>(random() % distinct);
            std::vector<float> expected = original;
            std::ranges::sort(expected);

            std::vector<float> keys = original;
            std::vector<int> order = sorted_order(keys);
            ASSERT_EQ(keys, expected);

            Polyline3 space;
            Polyline plane;
            for (int i = 0; i < count; ++i) {
                // The other coordinates carry the original index, so a record torn apart during
                // sorting is noticed.
                space.emplace_back(i, -i, original[i]);
                plane.emplace_back(original[i], i);
            }
            f3sort(space, 2);
            f2sort(plane, 0);
            for (int i = 0; i < count; ++i) {
                ASSERT_EQ(original[order[i]], expected[i]);
                // Comparing with the order from triind also demands that equal keys move alike in
                // all the sorts.
                ASSERT_EQ(space[i], Vec3(order[i], -order[i], expected[i]));
                ASSERT_EQ(plane[i], Vec2(expected[i], order[i]));
            }
            std::ranges::sort(order);
            // Once sorted, a repeated index would stand next to itself, which would mean that one
            // record was copied over another.
            EXPECT_EQ(std::ranges::adjacent_find(order), order.end());
        }
    }
}

/// The same quicksort written out plainly, with an explicit stack of the parts still to sort.
void plain_quicksort(std::vector<float>& keys, std::vector<int>& companions) {
    const auto exchange = [&](std::ptrdiff_t i, std::ptrdiff_t j) {
        std::swap(keys[i], keys[j]);
        std::swap(companions[i], companions[j]);
    };
    const std::ptrdiff_t lo = 0;
    std::ptrdiff_t l = lo;
    std::ptrdiff_t r = std::ssize(keys) - 1;
    if (l >= r) return;
    std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>> pending;
    enum class Step { partition, small, pop } step = Step::partition;
    // Parts of 12 keys or more are split again; shorter ones go to the small step.
    const auto go_on = [&] { step = r >= l + 11 ? Step::partition : Step::small; };
    while (true) {
        if (step == Step::partition) {
            const std::ptrdiff_t m = (l + r) / 2;
            // Orders the first, middle and last key. Afterwards the first is not above the pivot
            // and the last not below it, so both scans stop inside the part without a bounds
            // check.
            if (keys[l] > keys[m]) exchange(l, m);
            if (keys[r] < keys[m]) {
                exchange(m, r);
                if (keys[l] > keys[m]) exchange(l, m);
            }
            const float pivot = keys[m];
            std::ptrdiff_t i = l;
            std::ptrdiff_t j = r;
            std::ptrdiff_t g = 0;
            while (true) {
                // Both scans stop at keys equal to the pivot, so equal keys do get exchanged.
                // Changing > or < here would alter the order in which they end.
                if (keys[j - 1] > pivot) {
                    --j;
                    continue;
                }
                for (g = i + 1; keys[g] < pivot; ++g) continue;
                if (g >= j - 1) break;
                exchange(j - 1, g);
                j = j - 1;
                i = g;
            }
            // The scans end with g at j - 1 or at j. In the first case that key equals the pivot
            // and belongs to both parts, which does no harm.
            const std::pair left{l, j - 1};
            const std::pair right{g, r};
            const bool right_is_shorter = right.second - right.first < left.second - left.first;
            // The longer part waits while the shorter one is sorted, which keeps the stack small.
            // At equal length the left part goes first.
            pending.push_back(right_is_shorter ? left : right);
            std::tie(l, r) = right_is_shorter ? right : left;
            go_on();
        } else if (step == Step::small) {
            // A part at the start of the array is never sorted by insertion but split down to a
            // single key, and this shows in the order of equal keys.
            if (l == lo) {
                step = l < r ? Step::partition : Step::pop;
                continue;
            }
            for (std::ptrdiff_t q = l; q < r; ++q) {
                if (!(keys[q] > keys[q + 1])) continue;
                const float key = keys[q + 1];
                const int companion = companions[q + 1];
                std::ptrdiff_t gap = q + 1;
                // The strict comparison keeps equal keys in place here. Keys before l are not
                // above those of this part, so the shift does not go past l.
                for (; gap > lo && keys[gap - 1] > key; --gap) {
                    keys[gap] = keys[gap - 1];
                    companions[gap] = companions[gap - 1];
                }
                keys[gap] = key;
                companions[gap] = companion;
            }
            step = Step::pop;
        } else {
            if (pending.empty()) return;
            std::tie(l, r) = pending.back();
            pending.pop_back();
            go_on();
        }
    }
}

TEST(Sorts, LeaveEqualKeysWhereAPlainVersionWithAStackLeavesThem) {
    std::mt19937 random(4);
    for (const int count : {2, 11, 12, 13, 40, 333, 2000}) {
        for (const int distinct : {1, 2, 5, 100}) {
            std::vector<float> keys(count);
            for (float& key : keys) key = static_cast<float>(random() % distinct);
            std::vector<float> plain = keys;
            std::vector<int> order(count);
            std::iota(order.begin(), order.end(), 0);
            plain_quicksort(plain, order);
            // Comparing the orders, not just the keys, reveals any difference in how equal keys
            // were moved.
            ASSERT_EQ(sorted_order(keys), order) << count << " keys, " << distinct << " distinct";
        }
    }
}

TEST(Sorts, EqualKeysEndInTheirFixedOrder) {
    std::vector<float> keys;
    // The keys repeat 0, 3, 2, 1, so the indices divisible by 4 come first in the result, though
    // not in ascending order.
    for (int i = 0; i < 30; ++i) keys.push_back(static_cast<float>(i * 7 % 4));
    EXPECT_THAT(sorted_order(keys),
                ElementsAre(0, 8, 12, 20, 16, 24, 4, 28, 11, 7, 23, 15, 3, 27, 19, 26, 22, 18, 14,
                            2, 10, 6, 17, 1, 5, 25, 9, 21, 13, 29));
}

TEST(Sorts, KeysThatAreNoNumbersStayInsideTheArray) {
    std::mt19937 random(2);
    for (int count = 1; count < 200; ++count) {
        std::vector<float> keys(count);
        // Every comparison with NAN is false, so sorted keys cannot be expected.
        for (float& key : keys) key = random() % 3 == 0 ? NAN : static_cast<float>(random() % 50);
        const std::vector<int> order = sorted_order(keys);
        // The indices still have to add up as before, for example 0 + 1 + 2 + 3 = 6 for four keys;
        // a value fetched from outside the array would normally upset the sum.
        EXPECT_EQ(std::accumulate(order.begin(), order.end(), 0), count * (count - 1) / 2);
    }
}

}  // namespace
}  // namespace fravel::support
