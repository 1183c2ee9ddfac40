#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fravel::kit {

struct RunOptions {
    std::vector<std::string> arguments;
    std::string input;                            ///< Standard input.
    std::optional<std::int64_t> file_size_limit;  ///< Bytes in any one file: a disk that fills up.
    int time_limit = 120;                         ///< Seconds, after which the program is killed.
};

/// How a process ended.
struct Outcome {
    int exit_code = 0;  ///< 0 to 255, or minus the signal that killed it.
    std::string out;
    std::string err;
    double peak_megabytes = 0;
};

/// What a body that `Scratch::run_together` runs has of the others.
class Together {
public:
    Together() = default;
    Together(const Together&) = delete;
    Together& operator=(const Together&) = delete;
    virtual ~Together() = default;

    /// Which of the bodies this is, from 0.
    [[nodiscard]] virtual int index() const = 0;
    /// Waits until every body that still runs has come to this meeting.
    virtual void meet() const = 0;
    /// Tells the test of one more step done.
    virtual void report() const = 0;
};

struct TogetherOptions {
    int bodies = 2;
    /// Heard by the test at each report, with the number of reports so far: the body that made it
    /// is killed when this returns true.
    std::function<bool(int reports)> kill_at_report;
    int time_limit = 120;  ///< Seconds, after which every body is killed.
};

/// How the bodies that ran together ended.
struct TogetherOutcome {
    std::vector<Outcome> bodies;  ///< By index. A killed one has a negative exit code.
    int reports = 0;              ///< All of them, also those heard after a kill.
};

/// A fresh installation and an empty work zone in a directory of their own, removed afterwards.
///
/// The process environment points at them (FRVHOME, FRVZONE, and FRVTMPDIR for the temporary
/// directory), other FRV variables are cleared, and the zone is the current directory, so library
/// calls and programs alike work there. What a library keeps for the whole process stays: each test
/// runs in a process of its own.
class Scratch {
public:
    explicit Scratch(std::string_view zone_name = "zone");
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch();

    /// The full name of a file in the installation, the work zone, the temporary directory or the
    /// directory that holds the three; without a name, that of the directory.
    [[nodiscard]] std::string home(std::string_view name = "") const;
    [[nodiscard]] std::string zone(std::string_view name = "") const;
    [[nodiscard]] std::string tmp(std::string_view name = "") const;
    [[nodiscard]] std::string root(std::string_view name = "") const;

    /// Runs one of the system's programs, or any other by its full name, to its end. A sanitizer's
    /// report from it throws.
    Outcome run(std::string_view program, const RunOptions& options = {}) const;

    /// Runs `body` as the main routine of a copy of this process, for what stops a program. The
    /// copy runs no exit handlers.
    Outcome run_forked(const std::function<void()>& body, const RunOptions& options = {}) const;

    /// Runs `body` as the main routine of several copies of this process at once, for what
    /// programs that run together do to each other. The copies are let go together once all have
    /// started.
    TogetherOutcome run_together(const std::function<void(const Together&)>& body,
                                 const TogetherOptions& options) const;

    /// Whether the run marker is in place: the last calculation program did not end normally.
    [[nodiscard]] bool has_run_marker() const;

private:
    std::string root_;
    std::string zone_name_;
    std::string previous_directory_;
};

/// The full name of one of the system's programs in this build.
[[nodiscard]] std::string program_path(std::string_view program);

/// The full name of a file in a directory, with the separators of the names that the system builds;
/// without a name, that of the directory.
[[nodiscard]] std::string inside(const std::string& directory, std::string_view name);

/// The name with the separator of the names that the system builds, as a program shows them.
[[nodiscard]] std::string host_separators(std::string_view name);

/// The full name of a program of the kit's own in this build, such as "fravel_echo".
[[nodiscard]] std::string kit_program_path(std::string_view program);

/// The full name of a file of the source tree, such as "tests/programs/cadconv/data/cube.stl".
[[nodiscard]] std::string source_path(std::string_view name);

/// Whether a copy of the process for `Scratch::run_forked` or `Scratch::run_together` is a replay
/// of the test up to the call, which passes through every earlier call: a test that makes many
/// copies one after another makes fewer there.
[[nodiscard]] bool copies_are_replays();

/// On a host that cannot copy a running process, how to start this test anew in a process of its
/// own, for `Scratch::run_forked`.
void set_replay_command(std::function<std::vector<std::string>()> command);

/// Runs the words as a process that shares this one's console, and gives its exit code. After
/// `time_limit` seconds it is ended with all that it has started, and this throws, as it does when
/// the process cannot be started.
[[nodiscard]] int run_alone(const std::vector<std::string>& words, int time_limit);

/// Sets a variable of the process environment, or removes it.
void set_variable(const std::string& name, const std::optional<std::string>& value);

}  // namespace fravel::kit
