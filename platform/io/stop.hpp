// How a program ends. Nothing calls `exit`: a stop is an exception that `run_program` catches.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fravel::platform {

/// Ends the program with an exit code. Whoever throws it has already printed the reason.
struct Stop {
    int exit_code = 0;
};

/// An input/output error without an error path. It ends the program with its text on standard
/// error and the exit code 2.
class IoError : public std::runtime_error {
public:
    static constexpr int exit_code = 2;

    /// `problem` says what failed or what was expected.
    IoError(std::string_view file, std::string_view problem);

    /// `place` is "line 12" or "record 3".
    IoError(std::string_view file, std::string_view place, std::string_view problem);
};

/// For a destructor, which cannot throw, that failed to write what its file still held.
void note_lost_output(std::string_view file);

/// Throws the `IoError` of the first loss noted. Called before anything vouches for a run.
void require_no_lost_output();

/// The whole of a `main`: runs `body`, catches its stop, flushes and returns the exit code.
[[nodiscard]] int run_program(const std::function<int()>& body);

}  // namespace fravel::platform
