#include "platform/os/console.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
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
        _exit(EXIT_SUCCESS);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS;
}

TEST(Console, IsClearedOnATerminalWithItsOwnSequence) {
    const int screen = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(screen, 0);
    ASSERT_TRUE(grantpt(screen) == 0 && unlockpt(screen) == 0);
    const int terminal = open(ptsname(screen), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);

    ASSERT_TRUE(wrote_and_cleared(terminal));
    std::array<char, 64> shown{};
    const ssize_t count = read(screen, shown.data(), shown.size());
    EXPECT_EQ(std::string(shown.data(), count > 0 ? count : 0), "text\x1b[H\x1b[2J");
    close(terminal);
    close(screen);
}

}  // namespace
}  // namespace fravel::platform
