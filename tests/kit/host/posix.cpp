// The processes of the tests on a POSIX host.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/io/stop.hpp"
#include "platform/os/clock.hpp"
#include "platform/os/launch.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"
#include "tests/kit/together.hpp"

namespace fravel::kit {
namespace {

namespace fs = std::filesystem;

void clear_system_variables() {
    std::vector<std::string> names = {"ENVPATH", "CFGPATH",      "TXTPATH",
                                      "EXEPATH", "PROCDATAPATH", "LOCALAPPDATA"};
    // Names are gathered first and removed afterwards, because unsetting a variable changes the
    // very array that this loop walks.
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view assignment = *entry;
        if (assignment.starts_with("FRV")) {
            names.emplace_back(assignment.substr(0, assignment.find('=')));
        }
    }
    for (const std::string& name : names) set_variable(name, std::nullopt);
}

// Keeps the two ways to end apart by sign: exit(3) gives 3, and death by SIGKILL gives -9.
int exit_code_of(int wait_status) {
    return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -WTERMSIG(wait_status);
}

/// One output stream of a child. It is a pipe, not a file, so that no file size limit cuts it.
class Capture {
public:
    Capture() {
        // Close-on-exec keeps these descriptors out of a program that the child executes. The
        // copies that dup2 makes in redirect do not carry the flag, so its standard streams stay
        // open.
        if (pipe2(ends_.data(), O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
        // Reading must not block: a process that the child leaves running may hold the write end
        // open, and this process holds it too, so an end of file may never come.
        fcntl(ends_[0], F_SETFL, O_NONBLOCK);
    }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    ~Capture() {
        for (const int end : ends_) close(end);
    }

    void redirect(int stream) const { dup2(ends_[1], stream); }
    [[nodiscard]] pollfd event() const { return {.fd = ends_[0], .events = POLLIN}; }

    // Appends what the pipe holds now and returns. An empty pipe makes read give -1, which ends
    // the loop just as 0 would.
    void drain_into(std::string& text) const {
        std::array<char, 1 << 14> chunk{};
        for (ssize_t count = 0; (count = read(ends_[0], chunk.data(), chunk.size())) > 0;) {
            text.append(chunk.data(), count);
        }
    }

private:
    std::array<int, 2> ends_{};
};

/// Throws a sanitizer's report, or a failed assertion, that a child left on its standard error.
void throw_reports(const std::string& errors) {
    for (const char* const sign : {"Sanitizer", "runtime error:", "Assertion", "Internal error"}) {
        if (errors.find(sign) != std::string::npos) throw std::runtime_error(errors);
    }
}

void apply_limits(const RunOptions& options) {
    // A pending alarm survives exec, so the limit also covers a program that replaces this child.
    // Unless SIGALRM is handled, it ends the process, and exit_code_of then gives a negative code.
    alarm(options.time_limit);
    if (!options.file_size_limit) return;
    rlimit file_size{};
    getrlimit(RLIMIT_FSIZE, &file_size);
    // Just the soft limit changes; the hard one goes back as getrlimit gave it, since setrlimit
    // sets both.
    file_size.rlim_cur = *options.file_size_limit;
    setrlimit(RLIMIT_FSIZE, &file_size);
}

/// Runs `body` in a child and waits for that alone, not for the processes it leaves running.
Outcome run_child(const std::function<int()>& body, const RunOptions& options,
                  const std::string& input_file) {
    write_file(input_file, options.input);
    const Capture out;
    const Capture err;
    // Output still buffered at the fork would be in both processes and could be written twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot start a process");
    if (child == 0) {
        dup2(open(input_file.c_str(), O_RDONLY | O_CLOEXEC), STDIN_FILENO);
        out.redirect(STDOUT_FILENO);
        err.redirect(STDERR_FILENO);
        apply_limits(options);
        // Skips the exit handlers and static destructors that the child has copied from the test;
        // they are for the test's own process to run.
        _exit(body());
    }

    Outcome outcome;
    int status = 0;
    for (bool running = true; running;) {
        std::array events = {out.event(), err.event()};
        // Waits for output or at most 2 ms, so that the end of a silent child is noticed soon as
        // well. Draining while the child runs keeps it from blocking on a full pipe.
        poll(events.data(), events.size(), 2);
        // Asked before the draining, not after: once the child is seen to have ended, all it wrote
        // is already in the pipes, and the last round collects it. The other way round, output
        // written between the two steps would be lost.
        running = waitpid(child, &status, WNOHANG) == 0;
        out.drain_into(outcome.out);
        err.drain_into(outcome.err);
    }
    outcome.exit_code = exit_code_of(status);
    throw_reports(outcome.err);
    return outcome;
}

/// A body's side of a run together: one pipe to the test, which all bodies share, and one from it.
class Member final : public Together {
public:
    Member(int index, int to_test, int from_test)
        : index_(index), to_test_(to_test), from_test_(from_test) {}

    [[nodiscard]] int index() const override { return index_; }

    // Announces the body, then blocks until Forks::release sends its one byte. If the pipe fails
    // or closes instead, the body ends with code 3.
    void meet() const override {
        tell(Message::Kind::arrived);
        char go = 0;
        if (read(from_test_, &go, 1) != 1) _exit(3);
    }

    void report() const override { tell(Message::Kind::reported); }

private:
    void tell(Message::Kind kind) const {
        const Message message{.kind = kind, .body = index_};
        // All bodies write to the same pipe. POSIX keeps a write as small as this in one piece, so
        // messages do not mix.
        if (write(to_test_, &message, sizeof message) != sizeof message) _exit(3);
    }

    int index_;
    int to_test_;
    int from_test_;
};

/// The forked bodies, with the test's ends of their pipes.
class Forks final : public Crowd {
public:
    Forks(int from_bodies, std::vector<int> to_bodies)
        : from_bodies_(from_bodies), to_bodies_(std::move(to_bodies)) {}

    // Must be called in the order of the bodies' indexes, because one index selects the process,
    // its status and its pipe.
    void add(pid_t child) {
        children_.push_back(child);
        statuses_.emplace_back();
    }

    // Waits up to 2 ms for a message and gives none if nothing whole was read, so a caller can
    // look after the bodies in between.
    [[nodiscard]] std::optional<Message> next_message() override {
        pollfd event{.fd = from_bodies_, .events = POLLIN};
        Message message;
        const bool heard = poll(&event, 1, 2) == 1 &&
                           read(from_bodies_, &message, sizeof message) == sizeof message;
        return heard ? std::optional(message) : std::nullopt;
    }

    // Does not wait. The call that finds the body ended also reaps it and keeps its status for
    // exit_code; a later call for the same body gets -1 from waitpid and so returns false.
    [[nodiscard]] bool has_ended(int body) override {
        return waitpid(children_[body], &statuses_[body], WNOHANG) == children_[body];
    }

    void release(int body) override {
        if (write(to_bodies_[body], "+", 1) != 1) throw std::runtime_error("cannot release a body");
    }

    void kill(int body) override { ::kill(children_[body], SIGKILL); }

    // Means something only after has_ended has returned true for the body: until then the status
    // is still 0, which reads as exit code 0.
    [[nodiscard]] int exit_code(int body) const { return exit_code_of(statuses_[body]); }

private:
    int from_bodies_;
    std::vector<int> to_bodies_;
    std::vector<pid_t> children_;
    std::vector<int> statuses_;
};

}  // namespace

Scratch::Scratch(std::string_view zone_name)
    : root_("/tmp/fravel-XXXXXX"), zone_name_(zone_name), previous_directory_(fs::current_path()) {
    // Replaces the X's within root_ itself, so the paths below it can be formed only after this
    // call.
    if (mkdtemp(root_.data()) == nullptr) throw std::runtime_error("cannot create " + root_);
    fs::copy(source_path("home"), home(), fs::copy_options::recursive);
    fs::remove(home("CMakeLists.txt"));
    fs::create_directory_symlink(BUILD_ROOT "/bin", home("bin"));
    fs::create_directories(zone());
    fs::create_directories(tmp());

    // Has to come before the three settings below, whose names start with FRV and would be cleared
    // too.
    clear_system_variables();
    set_variable("FRVHOME", home());
    set_variable("FRVZONE", zone());
    set_variable("FRVTMPDIR", tmp());
    fs::current_path(zone());
}

Scratch::~Scratch() {
    std::error_code ignored;
    // The test leaves the directory before it is deleted. Errors are ignored here and below, since
    // a destructor must not throw.
    fs::current_path(previous_directory_, ignored);
    // Deletes the link home/bin but not the programs that it points to.
    fs::remove_all(root_, ignored);
}

// Starts the program through a launcher, which gets the report's name ahead of the program and its
// arguments. Two results come back: the launcher's own exit code, through run_child, and the
// program's wait status and peak memory, through the report.
Outcome Scratch::run(std::string_view program, const RunOptions& options) const {
    const std::string report = root("launcher.out");
    std::vector<std::string> words = {
        BUILD_ROOT "/tests/kit/fravel_launcher", report,
        program.starts_with('/') ? std::string(program) : program_path(program)};
    words.insert(words.end(), options.arguments.begin(), options.arguments.end());
    // The extra element stays null and ends the list, as execv requires.
    std::vector<char*> arguments(words.size() + 1);
    for (std::size_t i = 0; i < words.size(); ++i) arguments[i] = words[i].data();

    // execv returns only on failure, with -1, which the child passes to _exit and the test sees as
    // 255.
    Outcome outcome = run_child([&] { return execv(arguments[0], arguments.data()); }, options,
                                root("console.in"));
    if (outcome.exit_code != 0) throw std::runtime_error("cannot launch " + words[2]);
    int status = 0;
    double kilobytes = 0;
    // A report of "256 2048" becomes exit code 1 and 2 megabytes on Linux.
    std::istringstream(read_file(report)) >> status >> kilobytes;
    outcome.exit_code = exit_code_of(status);
    outcome.peak_megabytes = kilobytes / 1024;
    return outcome;
}

// The body runs on a copy of the test's memory, so it sees all that the test has set up, but what
// it changes in variables is lost to the test. Its results must come back as output, files or the
// exit code.
Outcome Scratch::run_forked(const std::function<void()>& body, const RunOptions& options) const {
    const auto main_routine = [&] {
        body();
        return 0;
    };
    return run_child([&] { return platform::run_program(main_routine); }, options,
                     root("console.in"));
}

// Forks all bodies, holds each at a first meeting, and lets serve direct them through Forks.
// Output goes to a file per body and stream, so no body blocks on a full pipe while the test
// handles messages.
TogetherOutcome Scratch::run_together(const std::function<void(const Together&)>& body,
                                      const TogetherOptions& options) const {
    std::array<int, 2> from_bodies{};
    std::vector<std::array<int, 2>> to_bodies(options.bodies);
    if (pipe(from_bodies.data()) != 0) throw std::runtime_error("cannot make a pipe");
    for (std::array<int, 2>& ends : to_bodies) {
        if (pipe(ends.data()) != 0) throw std::runtime_error("cannot make a pipe");
    }
    const auto output = [&](int index, std::string_view stream) {
        return root("together." + std::to_string(index) + '.' + std::string(stream));
    };

    std::vector<int> releases(to_bodies.size());
    std::ranges::transform(to_bodies, releases.begin(), [](const auto& ends) { return ends[1]; });
    Forks forks(from_bodies[0], releases);
    std::fflush(nullptr);
    for (int index = 0; index < options.bodies; ++index) {
        const pid_t child = fork();
        if (child < 0) throw std::runtime_error("cannot start a process");
        if (child == 0) {
            dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
            for (const auto& [stream, number] :
                 {std::pair{"out", STDOUT_FILENO}, {"err", STDERR_FILENO}}) {
                dup2(open(output(index, stream).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666),
                     number);
            }
            // Should the test end first, nothing would let a waiting body go on.
            alarm(options.time_limit);
            const Member member(index, from_bodies[1], to_bodies[index][0]);
            // No body starts its work before the test releases it from here, by which time it has
            // its streams and time limit.
            member.meet();
            _exit(platform::run_program([&] {
                body(member);
                return 0;
            }));
        }
        forks.add(child);
    }
    // Closed only after the last fork, since each body inherits its ends from the test.
    close(from_bodies[1]);
    for (const std::array<int, 2>& ends : to_bodies) close(ends[0]);

    TogetherOutcome outcome{.reports = serve(forks, options)};
    close(from_bodies[0]);
    for (const int end : releases) close(end);
    // The exit codes come from the statuses that has_ended stored during serve. The files are
    // removed once read, and a report in one body's errors throws before later bodies are read.
    for (int index = 0; index < options.bodies; ++index) {
        Outcome& ended = outcome.bodies.emplace_back();
        ended.exit_code = forks.exit_code(index);
        ended.out = read_file(output(index, "out"));
        ended.err = read_file(output(index, "err"));
        for (const char* const stream : {"out", "err"}) kit::remove(output(index, stream));
        throw_reports(ended.err);
    }
    return outcome;
}

bool copies_are_replays() {
    return false;
}

// Polls every 20 ms instead of simply waiting, so that the time limit can be checked.
int run_alone(const std::vector<std::string>& words, int time_limit) {
    const std::optional<platform::ProcessId> process = platform::start_process(words, {});
    if (!process) throw std::runtime_error("could not be started");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(time_limit);
    while (platform::process_state(*process) == platform::ProcessState::running) {
        if (std::chrono::steady_clock::now() > deadline) {
            static_cast<void>(platform::terminate_process_tree(*process));
            // Collects the ended process before throwing; the exception already tells of the
            // failure, so both results are dropped.
            static_cast<void>(platform::wait_for_process(*process));
            throw std::runtime_error("ran past " + std::to_string(time_limit) + " s");
        }
        platform::sleep_milliseconds(20);
    }
    const std::optional<int> exit_code = platform::wait_for_process(*process);
    if (!exit_code) throw std::runtime_error("could not be waited for");
    return *exit_code;
}

// A forked copy of the process needs no replay.
void set_replay_command(std::function<std::vector<std::string>()> /*command*/) {}

// No value removes the variable, while an empty string keeps it set but empty. The 1 makes setenv
// replace an existing value.
void set_variable(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
        setenv(name.c_str(), value->c_str(), 1);
    } else {
        unsetenv(name.c_str());
    }
}

}  // namespace fravel::kit
