/*
 * Checks how a lock file is taken, waited for, judged stale and released, and how the journal
 * keeps a limited table of such locks. Most tests pass lock_acquire a clock of their own, on which
 * sleeping only advances a counter, so long waits take no real time. Where several contenders,
 * captured output or a full disk matter, the code runs in forked children that report through
 * their exit codes.
 */
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/workzone/journal.hpp"
#include "foundation/workzone/lock.hpp"
#include "platform/io/stop.hpp"
#include "platform/os/clock.hpp"
#include "platform/os/filesystem.hpp"
#include "platform/os/process.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::foundation {
namespace {

// Holds the simulated time and a hook that runs during each simulated sleep, through which a test
// can change the lock file while lock_acquire waits.
class Locks : public testing::Test {
protected:
    // A lock holds the process number of its owner followed by a zero byte.
    static std::string own_contents() { return std::to_string(platform::process_id()) + '\0'; }

    // Makes a lock owned by process 1, last changed at the given second.
    static void write_foreign_lock(LockTime modified) {
        kit::write_file("a.lck", std::string("1") + '\0');
        const std::chrono::sys_seconds when{std::chrono::seconds(modified)};
        std::filesystem::last_write_time("a.lck", std::chrono::file_clock::from_sys(when));
    }

    kit::Scratch scratch;
    int waited_milliseconds = 0;
    std::function<void()> while_asleep = [] {};
    // The clock starts at 5000, thousands of seconds after the times given to foreign locks, so a
    // lock must be judged by how long it is seen unchanged and not by its age.
    const LockClock clock{[this] { return 5000 + waited_milliseconds / 1000; },
                          [this](int milliseconds) {
                              waited_milliseconds += milliseconds;
                              while_asleep();
                          }};
};

TEST_F(Locks, FreeOrOwnLockIsTakenAtOnce) {
    // The first turn finds no lock, the second finds the one this process already holds; neither
    // may sleep.
    for (int turn = 0; turn < 2; ++turn) {
        const Acquisition lock = lock_acquire("a.lck", clock);
        EXPECT_EQ(lock.status, LockStatus::taken);
        EXPECT_EQ(lock.time, platform::file_status("a.lck")->modified);
        EXPECT_EQ(kit::read_file("a.lck"), own_contents());
    }
    EXPECT_EQ(waited_milliseconds, 0);
    EXPECT_EQ(lock_release("a.lck"), LockStatus::removed);
    EXPECT_EQ(lock_release("a.lck"), LockStatus::failed);
}

TEST_F(Locks, LockIsStaleTenSecondsAfterItsLastChange) {
    const kit::Outcome outcome = scratch.run_forked([&] {
        write_foreign_lock(100);
        while_asleep = [&] {
            // The holder renews its lock after 9 seconds, which restarts the count: 9 + 10 = 19
            // seconds until it is stale.
            if (waited_milliseconds == 9000) write_foreign_lock(109);
        };
        lock_set_verbose(true);
        const bool taken = lock_acquire("a.lck", clock).status == LockStatus::removed &&
                           kit::read_file("a.lck") == own_contents();
        // The exit code carries the seconds waited, or 0 if the lock was not replaced by our own.
        throw platform::Stop{taken ? waited_milliseconds / 1000 : 0};
    });
    EXPECT_EQ(outcome.exit_code, 19);
    EXPECT_EQ(outcome.out, "[Lock a.lck] 100 -> 109\nTIME OUT [Lock a.lck] (109 , 109)\n");
}

// Ten waiters compete for one stale lock, each raising a shared counter while holding it. The sum
// of the exit codes tells how many removed the stale lock, the counter whether they held it one at
// a time.
TEST_F(Locks, OneOfTheWaitersForAStaleLockRemovesIt) {
    constexpr int waiters = 10;
    write_foreign_lock(100);
    kit::write_file("count", "0");

    const kit::TogetherOutcome outcome = scratch.run_together(
        [](const kit::Together& waiter) {
            // Every waiter has seen the stale lock before all find it stale at once.
            std::int64_t ahead = 0;
            // Real time plus a jump: the first sleep waits for the other waiters and then moves
            // the clock on by ten seconds, and later sleeps are real.
            const LockClock jumping_clock{[&] { return platform::now_seconds() + ahead; },
                                          [&](int milliseconds) {
                                              if (ahead != 0) {
                                                  platform::sleep_milliseconds(milliseconds);
                                              } else {
                                                  waiter.meet();
                                              }
                                              ahead = 10;
                                          }};
            const Acquisition lock = lock_acquire("a.lck", jumping_clock);
            const int count = std::stoi(kit::read_file("count"));
            // Widens the gap between reading and writing the counter, so that two holders at once
            // would lose a count.
            platform::sleep_milliseconds(5);
            kit::write_file("count", std::to_string(count + 1));
            if (lock_release("a.lck") != LockStatus::removed) throw platform::Stop{4};
            throw platform::Stop{lock.status == LockStatus::removed ? 1 : 0};
        },
        {.bodies = waiters});

    int removals = 0;
    for (const kit::Outcome& waiter : outcome.bodies) {
        // The sum below counts removals only if no waiter ended with another code, such as 4 for a
        // failed release.
        ASSERT_TRUE(waiter.exit_code == 0 || waiter.exit_code == 1) << waiter.exit_code;
        removals += waiter.exit_code;
    }
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(kit::read_file("count"), std::to_string(waiters));
}

TEST_F(Locks, CallbackFollowsTheWaitAndMayEndIt) {
    write_foreign_lock(100);
    std::vector<int> calls;
    // The callback asks to stop once the seconds reach its patience of 2. It is then called a last
    // time with a negative number, -3, and the acquisition is given up with the time of the
    // foreign lock.
    lock_set_acquire_callback(
        [&](int patience, std::string_view /*name*/, int seconds) {
            calls.push_back(seconds);
            return seconds == patience;
        },
        2);
    const Acquisition lock = lock_acquire("a.lck", clock);
    EXPECT_EQ(lock.status, LockStatus::given_up);
    EXPECT_EQ(lock.time, 100);
    EXPECT_THAT(calls, testing::ElementsAre(1, 2, -3));
}

TEST_F(Locks, LockThatCannotBeHadEndsTheWait) {
    const Acquisition nowhere = lock_acquire("missing/a.lck", clock);
    EXPECT_EQ(nowhere.status, LockStatus::failed);
    EXPECT_EQ(nowhere.time, 0);
    EXPECT_EQ(waited_milliseconds, 0);

    // Writing a file below it makes directory.lck a directory, which cannot serve as a lock.
    kit::write_file("directory.lck/file", "");
    EXPECT_EQ(lock_acquire("directory.lck", clock).status, LockStatus::failed);

    // With no room for a single byte the lock cannot be filled in; the status leaves the child as
    // its exit code, and no empty lock file may stay behind.
    const auto on_full_disk = [&] {
        throw platform::Stop{static_cast<int>(lock_acquire("a.lck", clock).status)};
    };
    EXPECT_EQ(scratch.run_forked(on_full_disk, {.file_size_limit = 0}).exit_code, 2);
    EXPECT_FALSE(kit::exists("a.lck"));
}

TEST_F(Locks, SuccessorsLockIsNeitherHeldNorReleased) {
    EXPECT_FALSE(lock_still_held("a.lck", 100));
    write_foreign_lock(106);
    EXPECT_FALSE(lock_still_held("a.lck", 0));
    EXPECT_FALSE(lock_still_held("a.lck", 100));
    // A difference of 5 seconds from the remembered time is tolerated, one of 6 is not.
    EXPECT_TRUE(lock_still_held("a.lck", 101));
    // Nothing creates the directory renamed, and a lock in it counts as held, unlike the absent
    // file in an existing directory above.
    EXPECT_TRUE(lock_still_held("renamed/a.lck", 106));
    // Gives the time of the lock if the process number matches its contents, otherwise 0.
    EXPECT_EQ(lock_check_owner("a.lck", 1), 106);
    EXPECT_EQ(lock_check_owner("a.lck", 2), 0);

    EXPECT_EQ(lock_release("a.lck"), LockStatus::failed);
    EXPECT_TRUE(kit::exists("a.lck"));
}

TEST_F(Locks, FullTableGivesUpItsFirstLock) {
    // The table has 999 slots: toolpath 999 sits in slot 998, and the thousandth lock takes slot
    // 0, for which the lock of toolpath 1 is given up.
    for (int toolpath = 1; toolpath <= 1000; ++toolpath) ASSERT_EQ(jrn_lock(toolpath), WF_OK);
    EXPECT_FALSE(kit::exists("outil1.lck"));
    EXPECT_TRUE(kit::exists("outil2.lck"));
    EXPECT_EQ(jrn_lock_slot(999), 998U);
    EXPECT_EQ(jrn_lock_slot(1000), 0U);
    jrn_unlock(1000);
    EXPECT_FALSE(kit::exists("outil1000.lck"));
}

}  // namespace
}  // namespace fravel::foundation
