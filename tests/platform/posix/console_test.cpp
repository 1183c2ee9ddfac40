/*
 * Runs the console functions in a child process whose standard output is a pseudo-terminal, and
 * compares the bytes that arrive at its other end. The test opens the pair, forks, and waits for
 * the child before it reads, so the output is complete by then. Where the pair cannot be opened,
 * the test is skipped and names the step that failed.
 */
#include "platform/os/console.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace fravel::platform {
namespace {

/// Whether a child process wrote a text and cleared its console, with the terminal as its output.
bool wrote_and_cleared(int terminal) {
    const pid_t child = fork();
    if (child == 0) {
        if (dup2(terminal, STDOUT_FILENO) < 0) _exit(EXIT_FAILURE);
        console_write("text");
        console_clear();
        // The child leaves by _exit, which skips the exit handlers and the unflushed output that
        // it copied from the test process.
        _exit(EXIT_SUCCESS);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS;
}

/// Both ends of a new pseudo-terminal, or why none can be opened.
struct PseudoTerminal {
    int screen = -1;
    int terminal = -1;
    std::string failure;

    PseudoTerminal() {
        // O_NOCTTY keeps the terminal from becoming the controlling one of the test process.
        screen = posix_openpt(O_RDWR | O_NOCTTY);
        if (screen < 0) {
            fail("posix_openpt");
        } else if (grantpt(screen) != 0 || unlockpt(screen) != 0) {
            // Each step runs only if those before it succeeded, and an empty failure text means
            // that both ends are open.
            fail("grantpt");
        } else if (const char* const name = ptsname(screen); name == nullptr) {
            fail("ptsname");
        } else if (terminal = open(name, O_RDWR | O_NOCTTY); terminal < 0) {
            fail(name);
        }
    }
    // A copy would close the same descriptors a second time.
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    ~PseudoTerminal() {
        for (const int end : {terminal, screen}) {
            if (end >= 0) close(end);
        }
    }

private:
    void fail(const std::string& step) { failure = step + ": " + std::strerror(errno); }
};

TEST(Console, IsClearedOnATerminalWithItsOwnSequence) {
    const PseudoTerminal pty;
    if (!pty.failure.empty()) {
        GTEST_SKIP() << "no pseudo-terminal can be opened here (" << pty.failure << ")";
    }
    ASSERT_TRUE(wrote_and_cleared(pty.terminal));
    std::array<char, 64> shown{};
    const ssize_t count = read(pty.screen, shown.data(), shown.size());
    // Four letters, then ESC [ H to move the cursor home and ESC [ 2 J to erase the screen: 11
    // bytes, well within the 64. A failed read counts as empty text.
    EXPECT_EQ(std::string(shown.data(), count > 0 ? count : 0), "text\x1b[H\x1b[2J");
}

}  // namespace
}  // namespace fravel::platform
