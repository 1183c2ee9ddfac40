/*
 * Guards a resource between processes by the exclusive creation of a file that holds the owner's
 * process id. `lock_acquire` runs a `Wait`, which tries to create the file, checks that the id in
 * it is its own, and otherwise polls, removes a lock that has gone stale and asks the callback
 * whether to go on. Because a lock can be lost in this way, `lock_release` looks at the owner
 * again before it removes anything, and `lock_still_held` compares times. The callback and the
 * verbose flag are shared by the whole process.
 */
#include "foundation/workzone/lock.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "platform/io/text.hpp"
#include "platform/os/console.hpp"
#include "platform/os/file.hpp"
#include "platform/os/filesystem.hpp"
#include "platform/os/process.hpp"

namespace fravel::foundation {
namespace {

using platform::Access;
using platform::File;

constexpr int stale_seconds = 10;
constexpr int poll_milliseconds = 200;

/// A lock file this much younger than a holder's lock time is certainly somebody else's.
constexpr int successor_seconds = 6;

struct LockSettings {
    bool verbose = false;
    LockCallback callback;
    int user_value = 0;
};

/// Never destroyed: locks are still released at the end of the process.
LockSettings& settings() {
    static auto* const of_process = new LockSettings;
    return *of_process;
}

template <class... Arguments>
void tell(std::string_view pattern, const Arguments&... arguments) {
    if (settings().verbose) platform::console_write(platform::format_text(pattern, arguments...));
}

LockTime lock_time_of(std::string_view name) {
    // A real file never yields 0, which stands for "no lock": a modification time of 0 or less
    // becomes 1.
    const std::optional<platform::FileStatus> status = platform::file_status(name);
    return status ? std::max<LockTime>(status->modified, 1) : 0;
}

/// Nothing when the file cannot be opened.
std::optional<std::string> contents_of(std::string_view name) {
    const std::optional<File> file = File::open(name, Access::read);
    if (!file) return std::nullopt;

    std::array<char, 256> text;
    // A failed read gives an empty string, not nullopt, so that `lock_check_owner` can tell it
    // from a failed open.
    const std::size_t count = file->read_at(0, std::as_writable_bytes(std::span(text))).value_or(0);
    return std::string(text.data(), count);
}

std::uint64_t owner_in(std::string_view contents) {
    std::uint64_t owner = 0;
    // Parsing stops at the first character that is no digit, such as the NUL after the id. Without
    // a number, or with one too large, the owner stays 0.
    std::from_chars(contents.data(), contents.data() + contents.size(), owner);
    return owner;
}

bool is_own(std::string_view name) {
    return owner_in(contents_of(name).value_or("")) == platform::process_id();
}

/// A lock whose directory is gone is looked for in the current directory.
std::string_view where_it_lies(std::string_view name) {
    // A backslash counts only in a name without any slash.
    std::size_t separator = name.rfind('/');
    if (separator == std::string_view::npos) separator = name.rfind('\\');
    if (separator == std::string_view::npos || platform::file_exists(name)) return name;
    return platform::is_directory(name.substr(0, separator)) ? name : name.substr(separator + 1);
}

/// One process's wait for one lock.
class Wait {
public:
    Wait(std::string_view name, const LockClock& clock) : name_(name), clock_(clock) {}

    Acquisition until_taken() {
        for (;;) {
            const LockAttempt attempt = lock_try_create(name_);
            // Creating the file is not enough: its owner is read back, and if that fails the loop
            // tries again at once, without a pause.
            const LockTime own =
                attempt == LockAttempt::taken ? lock_check_owner(name_, platform::process_id()) : 0;
            if (own != 0) return {own, status_};
            // `wait_a_moment` may have ended the wait in the previous round; the attempt just made
            // was the last one.
            if (has_ended()) return {seen_, status_};
            if (attempt == LockAttempt::failed) return {seen_, LockStatus::failed};
            if (attempt == LockAttempt::foreign) wait_a_moment();
        }
    }

private:
    // Relies on the order of `LockStatus`: `taken` and `removed` let the wait go on, `failed` and
    // `given_up` end it.
    [[nodiscard]] bool has_ended() const { return status_ >= LockStatus::failed; }

    void wait_a_moment() {
        const std::int64_t now = clock_.now_seconds();
        // The lock is looked at first, so that the callback gets seconds counted for the present
        // holder, and is not asked at all once removal has failed.
        watch_foreign_lock(now);
        if (!has_ended()) ask_callback(now);
        if (!has_ended()) clock_.sleep_milliseconds(poll_milliseconds);
    }

    void watch_foreign_lock(std::int64_t now) {
        const LockTime modified = lock_time_of(name_);
        if (modified != seen_) {
            if (seen_ != 0 && modified != 0) tell("[Lock %s] %d -> %d\n", name_, seen_, modified);
            // A changed time means a new holder or a sign of life, so the count starts again. Only
            // the waiter's own clock measures the age: first seen at 100 and still unchanged at
            // 110, the lock is stale, whatever time the file bears.
            seen_ = modified;
            unchanged_since_ = now;
        } else if (now - unchanged_since_ >= stale_seconds) {
            tell("TIME OUT [Lock %s] (%d , %d)\n", name_, seen_, modified);
            remove_stale_lock();
        }
    }

    /// Several waiters find a lock stale at once. They take turns on the stale file and look again,
    /// or the slower would remove the fresh lock of the quicker.
    void remove_stale_lock() {
        std::optional<File> turn = File::open(name_, Access::read);
        if (turn) static_cast<void>(turn->hold_exclusively());
        // Another waiter may have replaced the file while this one waited for its turn; then there
        // is nothing stale left to remove.
        if (lock_time_of(name_) != seen_) return;

        if (platform::remove_file(name_)) {
            status_ = LockStatus::removed;
        } else if (lock_time_of(name_) == seen_) {
            // Only an unchanged file makes this a failure. If its time differs now, somebody else
            // was quicker and the wait goes on.
            status_ = LockStatus::failed;
        }
    }

    void ask_callback(std::int64_t now) {
        const LockSettings& of_process = settings();
        // The first round only notes the time, and later rounds within the same second return
        // below: with a poll every 200 ms, about one round in five reaches the callback.
        const std::int64_t before = last_asked_.value_or(now);
        last_asked_ = now;
        if (!of_process.callback || now == before) return;

        const auto waited = static_cast<int>(now - unchanged_since_);
        if (of_process.callback(of_process.user_value, name_, waited) != 0) {
            status_ = LockStatus::given_up;
        }
    }

    std::string_view name_;
    const LockClock& clock_;
    LockStatus status_ = LockStatus::taken;
    LockTime seen_ = 0;
    // Must stay declared after `clock_`, which it uses while the members are initialised.
    std::int64_t unchanged_since_ = clock_.now_seconds();
    std::optional<std::int64_t> last_asked_;
};

}  // namespace

LockAttempt lock_try_create(std::string_view name) {
    std::optional<File> file = File::open(name, Access::create_exclusive);
    if (!file) {
        // Asked before `is_own`, which opens a file itself and could replace the failure in
        // question.
        if (!platform::last_failure_was_name_taken()) return LockAttempt::failed;
        // A process that meets its own lock has it already, so taking it twice does not block.
        return is_own(name) ? LockAttempt::taken : LockAttempt::foreign;
    }
    const std::string owner = std::to_string(platform::process_id()) + '\0';
    // The close counts too, since a write error may show only then.
    if (file->write(std::as_bytes(std::span(owner))) && file->close()) return LockAttempt::taken;

    // On a full disk: left without its owner, the file would keep this very process waiting.
    static_cast<void>(platform::remove_file(name));
    return LockAttempt::failed;
}

LockTime lock_check_owner(std::string_view name, std::uint32_t process_id) {
    constexpr int no_handle = -1;
    // The messages below tell apart a missing, an unopenable, an empty and a foreign file, but the
    // caller gets 0 for each.
    const LockTime modified = lock_time_of(name);
    const std::optional<std::string> contents = contents_of(name);
    if (modified == 0) {
        tell("\nstat error : nomfic = %s\n\n", name);
    } else if (!contents) {
        tell("\nopen error : handle = %d , nomfic = %s\n\n", no_handle, name);
    } else if (contents->empty()) {
        tell("\nread error : nblu = %d\n\n", 0);
    } else if (owner_in(*contents) != process_id) {
        tell("\nverif error : startpid = %d , lockpid = %s\n\n", process_id, contents->c_str());
    } else {
        return modified;
    }
    return 0;
}

Acquisition lock_acquire(std::string_view name, const LockClock& clock) {
    const Acquisition outcome = Wait(name, clock).until_taken();
    if (const LockSettings& of_process = settings(); of_process.callback) {
        // The result is ignored here, as the wait is over. The statuses arrive as 0, -1, -2 and
        // -3, so a plain success looks like zero seconds waited.
        of_process.callback(of_process.user_value, name, -static_cast<int>(outcome.status));
    }
    return outcome;
}

LockStatus lock_release(std::string_view name) {
    const std::string_view file = where_it_lies(name);
    // A lock that is already gone has owner 0 and gives `failed`, just like one that passed to
    // another process.
    return is_own(file) && platform::remove_file(file) ? LockStatus::removed : LockStatus::failed;
}

bool lock_still_held(std::string_view name, LockTime taken) {
    if (taken == 0) return false;
    const LockTime modified = lock_time_of(where_it_lies(name));
    // A successor has to watch the lock for 10 seconds before removing it, so its file is clearly
    // younger. Taken at 1000, a file stamped 1002 still counts as held, one stamped 1010 does not.
    return modified != 0 && modified - taken < successor_seconds;
}

void lock_set_acquire_callback(LockCallback callback, int user_value) {
    settings().callback = std::move(callback);
    settings().user_value = user_value;
}

void lock_set_verbose(bool on) {
    settings().verbose = on;
}

}  // namespace fravel::foundation
