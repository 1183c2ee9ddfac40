#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/workzone/journal.hpp"
#include "foundation/workzone/lock.hpp"
#include "platform/io/stop.hpp"
#include "platform/os/filesystem.hpp"
#include "platform/os/process.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::foundation {
namespace {

class Locks : public testing::Test {
protected:
    static std::string own_contents() { return std::to_string(platform::process_id()) + '\0'; }

    static void write_foreign_lock(LockTime modified) {
        kit::write_file("a.lck", std::string("1") + '\0');
        const std::chrono::sys_seconds when{std::chrono::seconds(modified)};
        std::filesystem::last_write_time("a.lck", std::chrono::file_clock::from_sys(when));
    }

    kit::Scratch scratch;
    int waited_milliseconds = 0;
    std::function<void()> while_asleep = [] {};
    const LockClock clock{[this] { return 5000 + waited_milliseconds / 1000; },
                          [this](int milliseconds) {
                              waited_milliseconds += milliseconds;
                              while_asleep();
                          }};
};

TEST_F(Locks, FreeOrOwnLockIsTakenAtOnce) {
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
            if (waited_milliseconds == 9000) write_foreign_lock(109);
        };
        lock_set_verbose(true);
        const bool taken = lock_acquire("a.lck", clock).status == LockStatus::removed &&
                           kit::read_file("a.lck") == own_contents();
        throw platform::Stop{taken ? waited_milliseconds / 1000 : 0};
    });
    EXPECT_EQ(outcome.exit_code, 19);
    EXPECT_EQ(outcome.out, "[Lock a.lck] 100 -> 109\nTIME OUT [Lock a.lck] (109 , 109)\n");
}

#ifndef _WIN32
TEST_F(Locks, OneOfTheWaitersForAStaleLockRemovesIt) {
    constexpr int waiters = 10;
    write_foreign_lock(100);
    kit::write_file("count", "0");
    std::array<int, 2> seen{};
    std::array<int, 2> go{};
    ASSERT_TRUE(pipe(seen.data()) == 0 && pipe(go.data()) == 0);

    std::vector<pid_t> children;
    for (int i = 0; i < waiters; ++i) {
        const pid_t child = fork();
        if (child == 0) {
            close(seen[0]);
            close(go[1]);
            // Every waiter has seen the stale lock before all find it stale at once.
            std::int64_t ahead = 0;
            const LockClock jumping_clock{
                [&] { return platform::now_seconds() + ahead; },
                [&](int milliseconds) {
                    char nothing = 0;
                    if (ahead != 0) {
                        platform::sleep_milliseconds(milliseconds);
                    } else if (write(seen[1], "+", 1) != 1 || read(go[0], &nothing, 1) != 0) {
                        _exit(3);
                    }
                    ahead = 10;
                }};
            const Acquisition lock = lock_acquire("a.lck", jumping_clock);
            const int count = std::stoi(kit::read_file("count"));
            usleep(5000);
            kit::write_file("count", std::to_string(count + 1));
            if (lock_release("a.lck") != LockStatus::removed) _exit(4);
            _exit(lock.status == LockStatus::removed ? 1 : 0);
        }
        children.push_back(child);
    }
    close(seen[1]);
    close(go[0]);
    for (char nothing = 0; const pid_t child : children) {
        ASSERT_EQ(read(seen[0], &nothing, 1), 1) << child;
    }
    close(go[1]);

    int removals = 0;
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << status;
        removals += WEXITSTATUS(status);
    }
    close(seen[0]);
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(kit::read_file("count"), std::to_string(waiters));
}
#endif

TEST_F(Locks, CallbackFollowsTheWaitAndMayEndIt) {
    write_foreign_lock(100);
    std::vector<int> calls;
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

    kit::write_file("directory.lck/file", "");
    EXPECT_EQ(lock_acquire("directory.lck", clock).status, LockStatus::failed);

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
    EXPECT_TRUE(lock_still_held("a.lck", 101));
    EXPECT_TRUE(lock_still_held("renamed/a.lck", 106));
    EXPECT_EQ(lock_check_owner("a.lck", 1), 106);
    EXPECT_EQ(lock_check_owner("a.lck", 2), 0);

    EXPECT_EQ(lock_release("a.lck"), LockStatus::failed);
    EXPECT_TRUE(kit::exists("a.lck"));
}

TEST_F(Locks, FullTableGivesUpItsFirstLock) {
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
