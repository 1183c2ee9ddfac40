/*
 * Stops a program right after a chosen change to its files: ptrace steps it from one system call
 * stop to the next, and at each stop inotify tells whether a watched directory has changed.
 * count_changes steps to the program's end, while run_into steps to the wanted change, then kills
 * the program or takes away its room for files. Both set up the watch before they start the child,
 * so that its first change is seen too, and both count through reach_next_change, so that their
 * numbers agree.
 */
#include "tests/system/mishap.hpp"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

namespace fravel::system_tests {
namespace {

class Watch {
public:
    explicit Watch(const std::vector<std::string>& directories) {
        for (const std::string& directory : directories) {
            constexpr auto changes = IN_CREATE | IN_MODIFY | IN_MOVE | IN_DELETE;
            if (inotify_add_watch(events_, directory.c_str(), changes) < 0) {
                throw std::runtime_error("cannot watch " + directory);
            }
        }
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    ~Watch() { close(events_); }

    /// Since the last call.
    [[nodiscard]] bool has_seen_a_change() const {
        std::array<char, 4096> events{};
        // One read takes the events queued together, so the two that a rename within a directory
        // gives count as one change. An empty queue gives -1 at once, hence false.
        return read(events_, events.data(), events.size()) > 0;
    }

private:
    int events_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
};

/// The child stands before its first instruction.
pid_t start_traced(const Victim& victim) {
    std::vector<std::string> words = victim.command;
    // The extra element stays null, which execv needs as the end of the list.
    std::vector<char*> arguments(words.size() + 1);
    for (std::size_t i = 0; i < words.size(); ++i) arguments[i] = words[i].data();

    const pid_t child = fork();
    if (child == 0) {
        dup2(open(victim.input_file.c_str(), O_RDONLY), STDIN_FILENO);
        dup2(open("/dev/null", O_WRONLY), STDOUT_FILENO);
        dup2(STDOUT_FILENO, STDERR_FILENO);
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0) execv(arguments[0], arguments.data());
        _exit(EXIT_FAILURE);
    }
    int status = 0;
    // A successful execv stops a traced child with SIGTRAP; a failed one lets it exit, which
    // WIFSTOPPED tells apart.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        throw std::runtime_error("cannot trace " + words[0]);
    }
    return child;
}

/// Lets the child run to its next change. False when it has ended instead.
bool reach_next_change(pid_t child, const Watch& watch) {
    do {
        int status = 0;
        ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
        waitpid(child, &status, 0);
        if (!WIFSTOPPED(status)) return false;
        if (WSTOPSIG(status) != SIGTRAP) {
            kill(child, SIGKILL);
            throw std::runtime_error("the program has crashed");
        }
    } while (!watch.has_seen_a_change());
    return true;
}

}  // namespace

int moments_apart() {
    return 5;
}

int killed_exit_code() {
    return -SIGKILL;
}

int count_changes(const Victim& victim) {
    const Watch watch(victim.directories);
    const pid_t child = start_traced(victim);
    int changes = 0;
    while (reach_next_change(child, watch)) ++changes;
    return changes;
}

int run_into(Mishap mishap, int change, const Victim& victim) {
    const Watch watch(victim.directories);
    const pid_t child = start_traced(victim);
    for (int i = 0; i < change; ++i) {
        if (!reach_next_change(child, watch)) throw std::runtime_error("the program ended early");
    }

    if (mishap == Mishap::killed) {
        kill(child, SIGKILL);
    } else {
        // Both limits are zero, and set while the child is still stopped, so that no write slips
        // in before them. Exceeding the limit also raises SIGXFSZ, which ends a program that
        // neither handles nor ignores it.
        const rlimit no_room{};
        prlimit(child, RLIMIT_FSIZE, &no_room, nullptr);
        ptrace(PTRACE_DETACH, child, nullptr, nullptr);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // An exit with 3 gives 3; a death by SIGKILL gives -9, the same as killed_exit_code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

}  // namespace fravel::system_tests
