/*
 * Checks the counted allocator and the growing storage built on it. Blocks are permanent or
 * temporary; only permanent ones count against the budget, and a header in front of a block lets
 * misuse be recognised. The budget and the byte counts are shared by the tests, so a test sets the
 * budget it relies on.
 */
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "foundation/memory/dynamic.hpp"
#include "foundation/memory/malloc.hpp"
#include "tests/foundation/reports.hpp"

namespace fravel::foundation {
namespace {

TEST(CountedMemory, TheBudgetRefusesOnlyLargePermanentRequests) {
    Reports reports;
    mem_set_budget(2049);
    void* small = Wmallocp(1024);
    std::strcpy(static_cast<char*>(small), "kept");
    // Temporary memory leaves the budget alone, so 2049 - 1024 = 1025 bytes remain.
    void* const temporary = Wrealloc(Wmalloc(10), 5000);
    EXPECT_EQ(mem_budget_left(), 1025);
    // A request for all 1025 remaining bytes is refused, and so is growth from 1024 to 2049, which
    // needs as many.
    EXPECT_EQ(Wmallocp(1025), nullptr);
    EXPECT_EQ(Wreallocp(small, 2049), nullptr);

    // The refused growth left the block valid; this one needs 1024 more and leaves a single byte
    // of budget.
    small = Wreallocp(small, 2048);
    ASSERT_NE(small, nullptr);
    EXPECT_STREQ(static_cast<char*>(small), "kept");
    // A request of 1024 bytes is granted although only one byte is left.
    void* const beyond_budget = Wreallocp(nullptr, 1024);
    // Permanent bytes are 2048 + 1024 = 3072, and the temporary 5000 bring the total to 8072.
    EXPECT_TRUE(mem_status().starts_with("data base memory : 3072/8072, rest : "));

    for (void* const block : {small, temporary, beyond_budget}) Wfree(block);
    EXPECT_EQ(mem_permanent_bytes(), 0);
    EXPECT_TRUE(reports.warnings.empty());
    EXPECT_EQ(Wmalloc(-1), nullptr);
    EXPECT_EQ(reports.warnings, std::vector<std::string>{"Wmalloc(-1) : No more memory !"});
}

TEST(CountedMemory, ABudgetOfZeroIsMeasured) {
    mem_set_budget(0);
    EXPECT_GT(mem_budget(), 1 << 20);
    EXPECT_LE(mem_budget(), 0.7 * std::numeric_limits<std::int32_t>::max());
}

TEST(CountedMemory, MisuseIsFatalWithoutTouchingForeignMemory) {
    Reports reports;
    void* const permanent = Wmallocp(8);
    void* const temporary = Wmalloc(8);
    void* const overwritten = Wmallocp(8);
    void* const freed = Wmallocp(8);
    Wfree(freed);
    // The header lies directly before the block; changing its size from 8 to 9 must be enough to
    // have it rejected.
    static_cast<BlockHeader*>(overwritten)[-1].size = 9;
    int foreign = 0;

    const auto release = [&](void* block) { return reports.fatal_of([&] { Wfree(block); }); };
    const auto resize = [&](auto resizer, void* block) {
        return reports.fatal_of([&] { static_cast<void>(resizer(block, 16)); });
    };
    EXPECT_EQ(release(freed), "Trying to free previously freed memory");
    EXPECT_EQ(release(&foreign), "Trying to free not allocated or corrupted memory");
    EXPECT_EQ(resize(Wrealloc, permanent), "Trying to realloc (tmp) permanently allocated memory");
    EXPECT_EQ(resize(Wrealloc, freed), "Trying to realloc previously freed memory");
    EXPECT_EQ(resize(Wreallocp, temporary), "Trying to reallocp temporary allocated memory#1");
    EXPECT_EQ(resize(Wreallocp, overwritten),
              "Trying to reallocp not allocated or corrupted memory #2");
    EXPECT_EQ(resize(Wreallocp, freed), "Trying to reallocp previously freed memory #3");
}

TEST(DynamicStorage, OffsetsSurviveGrowthShrinkingAndARefusal) {
    Reports reports;
    // Capacity grows in steps of 10 bytes.
    DynamicStorage store = dyn_create(10).value();
    EXPECT_EQ(dyn_reserve(store, 1), 0);
    // The string and its zero byte take 5 bytes from offset 4, and rounding up to a multiple of
    // four puts the next offset at 12.
    EXPECT_EQ(dyn_store_string(store, "four"), 4);
    EXPECT_EQ(dyn_reserve(store, 101), 12);
    EXPECT_EQ(store.capacity, 120);
    // The end, 12 + 101 = 113, is rounded up to 116, so shrinking gives back 4 of the 120 bytes.
    dyn_shrink(store);
    EXPECT_EQ(mem_permanent_bytes(), 116);

    EXPECT_EQ(dyn_addr(store, -1), nullptr);
    EXPECT_EQ(dyn_addr(store, 116), nullptr);
    mem_set_budget(2000);
    // Growth goes step by step from 116 to 1996, and the next step, to 2006, exceeds the budget of
    // 2000. What was stored before stays readable.
    EXPECT_EQ(dyn_reserve(store, std::numeric_limits<std::size_t>::max()), std::nullopt);
    EXPECT_EQ(reports.warnings,
              (std::vector<std::string>{
                  "Dynamic storage: trying to access unallocated memory\n",
                  "Dynamic storage: no more memory, could not expand from 1996 to 2006 bytes\n"}));
    EXPECT_STREQ(dyn_addr(store, 4), "four");
    dyn_free(store);
    EXPECT_EQ(mem_permanent_bytes(), 0);
}

}  // namespace
}  // namespace fravel::foundation
