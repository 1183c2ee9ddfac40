// The processes of the tests on Windows, which cannot copy a running process: `run_forked` starts
// the test anew in a process of its own, which replays it up to the same call and runs the body
// there, in the same scratch directory; `run_together` starts several such replays at once.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "tests/kit/scratch.hpp"
// After windows.h, which it needs.
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <utility>

#include "platform/io/stop.hpp"
#include "platform/os/process.hpp"
#include "platform/os/windows/names.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/host/windows/child.hpp"
#include "tests/kit/host/windows/debugger.hpp"
#include "tests/kit/together.hpp"

namespace fravel::kit {
namespace {

namespace fs = std::filesystem;
using platform::windows::wide;

// What a replay is told: which call of `run_forked` it is for, the scratch directory to use, and
// the files that take its output.
constexpr const char* replay_call = "FRAVEL_REPLAY_CALL";
constexpr const char* replay_root = "FRAVEL_REPLAY_ROOT";
constexpr const char* replay_out = "FRAVEL_REPLAY_OUT";
constexpr const char* replay_err = "FRAVEL_REPLAY_ERR";
constexpr const char* replay_scratch = "FRAVEL_REPLAY_SCRATCH";

std::function<std::vector<std::string>()>& replay_command() {
    static std::function<std::vector<std::string>()> command;
    return command;
}

/// Calls of `run_forked` in this process so far.
int forked_calls = 0;

/// The scratch directories made by this process so far, by their order, which a replay repeats.
std::vector<std::string>& scratch_roots() {
    static std::vector<std::string> roots;
    return roots;
}

/// Whether this process replays a test for a call that a scratch directory of this order makes.
bool replays_for(std::size_t scratch) {
    const char* const replayed = std::getenv(replay_scratch);
    return replayed != nullptr && std::stoul(replayed) == scratch;
}

void clear_system_variables() {
    std::vector<std::string> names = {"ENVPATH", "CFGPATH",      "TXTPATH",
                                      "EXEPATH", "PROCDATAPATH", "LOCALAPPDATA"};
    for (const std::string& assignment : platform::environment_entries()) {
        if (assignment.starts_with("FRV"))
            names.push_back(assignment.substr(0, assignment.find('=')));
    }
    for (const std::string& name : names) set_variable(name, std::nullopt);
}

/// A handle that a child inherits.
HANDLE inherited(const std::string& name, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inheritable{.nLength = sizeof(SECURITY_ATTRIBUTES),
                                    .lpSecurityDescriptor = nullptr,
                                    .bInheritHandle = TRUE};
    const HANDLE handle =
        ::CreateFileW(wide(name).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                      disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + name);
    return handle;
}

/// Exit codes are those of a byte, as on other hosts. The system's own codes for a process that it
/// ended, such as 0xC0000005 for a bad address, are told by their negative low half.
int exit_code_of(DWORD code) {
    const bool is_system_code = (code & 0xF0000000) == 0xC0000000;
    return is_system_code ? -static_cast<int>(code & 0xFFFF) : static_cast<int>(code & 0xFF);
}

/// The standard handles that a child inherits, for as long as it runs.
class ChildStreams {
public:
    ChildStreams(const std::string& input, const std::string& output, const std::string& errors)
        : handles_{.input = inherited(input, GENERIC_READ, OPEN_EXISTING),
                   .output = inherited(output, GENERIC_WRITE, CREATE_ALWAYS),
                   .error = inherited(errors, GENERIC_WRITE, CREATE_ALWAYS)} {}
    ChildStreams(const ChildStreams&) = delete;
    ChildStreams& operator=(const ChildStreams&) = delete;
    ~ChildStreams() {
        for (const HANDLE handle : {handles_.input, handles_.output, handles_.error}) {
            ::CloseHandle(handle);
        }
    }

    [[nodiscard]] windows::StandardHandles handles() const { return handles_; }

private:
    windows::StandardHandles handles_;
};

Outcome run_unwatched(const std::vector<std::string>& words, const ChildStreams& streams,
                      int time_limit) {
    const windows::Child child(words, streams.handles());
    child.resume();
    if (!child.wait_until(windows::deadline_in(std::chrono::seconds(time_limit)))) {
        child.end();
        throw std::runtime_error(child.program() + " has not ended within " +
                                 std::to_string(time_limit) + " s");
    }
    Outcome outcome{.exit_code = exit_code_of(child.exit_code())};
    PROCESS_MEMORY_COUNTERS memory{};
    if (::K32GetProcessMemoryInfo(child.process(), &memory, sizeof memory) != 0) {
        outcome.peak_megabytes = static_cast<double>(memory.PeakWorkingSetSize) / (1 << 20);
    }
    return outcome;
}

/// Runs the words as a process to its end, with the given standard input and output in files. In a
/// replay a file size limit waits for the body of the test.
Outcome run_process(const std::vector<std::string>& words, const RunOptions& options,
                    const std::string& root, bool is_replay = false) {
    const std::string input = inside(root, "console.in");
    const std::string output = inside(root, "console.out");
    const std::string errors = inside(root, "console.err");
    write_file(input, options.input);

    Outcome outcome;
    {
        const ChildStreams streams(input, output, errors);
        if (options.file_size_limit) {
            const windows::Watch watch{.file_size_limit = options.file_size_limit,
                                       .from_the_body = is_replay};
            outcome.exit_code = exit_code_of(
                windows::run_watched(words, streams.handles(), watch, options.time_limit)
                    .exit_code);
        } else {
            outcome = run_unwatched(words, streams, options.time_limit);
        }
    }
    outcome.out = read_file(output);
    outcome.err = read_file(errors);
    for (const char* const sign : {"Assertion", "Internal error"}) {
        if (outcome.err.find(sign) != std::string::npos) throw std::runtime_error(outcome.err);
    }
    return outcome;
}

/// In a replay, from here on standard output and error go to the files that the test reads.
void take_replay_output() {
    std::fflush(nullptr);
    for (const auto& [variable, stream, which] : {std::tuple{replay_out, 1, STD_OUTPUT_HANDLE},
                                                  std::tuple{replay_err, 2, STD_ERROR_HANDLE}}) {
        const int file = ::_wopen(wide(platform::environment_variable(variable).value()).c_str(),
                                  _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, 0666);
        ::_dup2(file, stream);
        ::_close(file);
        // NOLINTNEXTLINE(performance-no-int-to-ptr)
        ::SetStdHandle(which, reinterpret_cast<HANDLE>(::_get_osfhandle(stream)));
    }
}

// A replay runs the test again from its start, in the same scratch directory: it sets the files
// back to what they were when the test began, and at each earlier call of `run_forked` to what they
// were after it, so that the test meets the same files at each step. Those states are kept beside
// the scratch directory, with the outcome of each call.

/// What a replay must not touch: the programs, and the files by which the test talks to it.
bool is_kept_out(const fs::path& relative) {
    const std::string name = relative.generic_string();
    return name == "home/bin" || name.starts_with("home/bin/") || name.starts_with("console.") ||
           name.starts_with("replay.");
}

fs::path states_of(const std::string& root) {
    return path_of(root + "~replay");
}

void save_state(const std::string& root, int after_call) {
    const fs::path from = path_of(root);
    const fs::path state = states_of(root) / std::to_string(after_call);
    fs::remove_all(state);
    fs::create_directories(state);
    for (auto entry = fs::recursive_directory_iterator(from); entry != fs::end(entry); ++entry) {
        const fs::path relative = fs::relative(entry->path(), from);
        if (is_kept_out(relative)) {
            entry.disable_recursion_pending();
        } else if (entry->is_directory()) {
            fs::create_directories(state / relative);
        } else {
            fs::copy_file(entry->path(), state / relative);
        }
    }
}

/// Puts a file back as it was, unless it is. The test may hold it open, and then it keeps its name
/// until it is closed: it is renamed out of the way first.
void put_back(const fs::path& kept, const fs::path& file) {
    const std::string name = platform::windows::utf8(file.native());
    if (fs::exists(file) && read_file(name) == read_file(platform::windows::utf8(kept.native()))) {
        return;
    }
    static int aside = 0;
    std::error_code ignored;
    if (fs::exists(file)) {
        const fs::path out_of_the_way = file.native() + L".~" + std::to_wstring(++aside);
        fs::rename(file, out_of_the_way);
        fs::remove(out_of_the_way, ignored);
    }
    fs::copy_file(kept, file);
}

/// Directories stay where they are, as one may be the current directory of the test.
void restore_state(const std::string& root, int after_call) {
    const fs::path to = path_of(root);
    const fs::path state = states_of(root) / std::to_string(after_call);
    std::vector<fs::path> extra;
    for (auto entry = fs::recursive_directory_iterator(to); entry != fs::end(entry); ++entry) {
        const fs::path relative = fs::relative(entry->path(), to);
        if (is_kept_out(relative)) {
            entry.disable_recursion_pending();
        } else if (!fs::exists(state / relative)) {
            extra.push_back(entry->path());
        }
    }
    std::error_code ignored;
    for (auto gone = extra.rbegin(); gone != extra.rend(); ++gone) fs::remove_all(*gone, ignored);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(state)) {
        const fs::path target = to / fs::relative(entry.path(), state);
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else {
            put_back(entry.path(), target);
        }
    }
}

/// `key` is the number of the call, and for bodies run together that of the body after it.
void save_outcome(const std::string& root, const std::string& key, const Outcome& outcome) {
    const std::string state = platform::windows::utf8((states_of(root) / key).native());
    write_file(state + ".out", outcome.out);
    write_file(state + ".err", outcome.err);
    write_file(state + ".code", std::to_string(outcome.exit_code));
}

Outcome saved_outcome(const std::string& root, const std::string& key) {
    const std::string state = platform::windows::utf8((states_of(root) / key).native());
    return {.exit_code = std::stoi(read_file(state + ".code")),
            .out = read_file(state + ".out"),
            .err = read_file(state + ".err")};
}

// Bodies run together are replays of the test at once, each told which body it runs and the pipes
// to and from the test. They set the files back and replay the test's steps one at a time, under a
// mutex that each holds from the making of its scratch directory until it meets the others at the
// start.
constexpr const char* replay_body = "FRAVEL_REPLAY_BODY";
constexpr const char* replay_pipes = "FRAVEL_REPLAY_PIPES";
constexpr const char* replay_mutex = "FRAVEL_REPLAY_MUTEX";

/// Held by a replay for bodies run together while it sets the files back and replays the steps.
HANDLE steps_mutex = nullptr;

/// How long a replay for bodies run together may wait for its turn at the steps, and a body for
/// the test to let it go on from a meeting.
constexpr std::chrono::seconds longest_turn{300};

void begin_replayed_steps() {
    const std::optional<std::string> name = platform::environment_variable(replay_mutex);
    if (!name || steps_mutex != nullptr) return;
    steps_mutex = ::CreateMutexW(nullptr, FALSE, wide(*name).c_str());
    // Abandoned, it is held all the same: the replay that held it was killed.
    if (::WaitForSingleObject(steps_mutex, windows::milliseconds_until(windows::deadline_in(
                                               longest_turn))) == WAIT_TIMEOUT) {
        throw std::runtime_error("the replay waited " + std::to_string(longest_turn.count()) +
                                 " s for the others to replay the test's steps");
    }
}

void end_replayed_steps() {
    if (steps_mutex != nullptr) ::ReleaseMutex(steps_mutex);
}

/// A body's side of a run together: one pipe to the test, which all bodies share, and one from it.
class Member final : public Together {
public:
    Member(int index, HANDLE to_test, HANDLE from_test)
        : index_(index), to_test_(to_test), from_test_(from_test) {}

    [[nodiscard]] int index() const override { return index_; }

    void meet() const override {
        tell(Message::Kind::arrived);
        // The test lets it go on by one byte, which a read would wait for without end.
        const windows::Deadline deadline = windows::deadline_in(longest_turn);
        for (DWORD available = 0; available == 0; ::Sleep(1)) {
            if (::PeekNamedPipe(from_test_, nullptr, 0, nullptr, &available, nullptr) == 0) {
                std::_Exit(3);
            }
            if (available == 0 && std::chrono::steady_clock::now() > deadline) {
                std::fprintf(stderr, "body %d waited %lld s at a meeting\n", index_,
                             static_cast<long long>(longest_turn.count()));
                std::_Exit(3);
            }
        }
        char go = 0;
        DWORD count = 0;
        if (::ReadFile(from_test_, &go, 1, &count, nullptr) == 0 || count != 1) std::_Exit(3);
    }

    void report() const override { tell(Message::Kind::reported); }

private:
    void tell(Message::Kind kind) const {
        const Message message{.kind = kind, .body = index_};
        DWORD count = 0;
        if (::WriteFile(to_test_, &message, sizeof message, &count, nullptr) == 0 ||
            count != sizeof message) {
            std::_Exit(3);
        }
    }

    int index_;
    HANDLE to_test_;
    HANDLE from_test_;
};

/// A pipe whose one end a child inherits.
struct Pipe {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
};

Pipe pipe_inherited_at(bool reading_end) {
    SECURITY_ATTRIBUTES inheritable{.nLength = sizeof(SECURITY_ATTRIBUTES),
                                    .lpSecurityDescriptor = nullptr,
                                    .bInheritHandle = TRUE};
    Pipe pipe;
    if (::CreatePipe(&pipe.read, &pipe.write, &inheritable, 0) == 0) {
        throw std::runtime_error("cannot make a pipe");
    }
    ::SetHandleInformation(reading_end ? pipe.write : pipe.read, HANDLE_FLAG_INHERIT, 0);
    return pipe;
}

/// Starts the words as a process that inherits the handles made to be inherited, with no input and
/// its output in a file.
std::unique_ptr<windows::Child> start_replay(const std::vector<std::string>& words,
                                             const std::string& output) {
    const HANDLE input = inherited("NUL", GENERIC_READ, OPEN_EXISTING);
    const HANDLE console = inherited(output, GENERIC_WRITE, CREATE_ALWAYS);
    const auto close_streams = [&] {
        ::CloseHandle(input);
        ::CloseHandle(console);
    };
    std::unique_ptr<windows::Child> child;
    try {
        child = std::make_unique<windows::Child>(
            words, windows::StandardHandles{.input = input, .output = console, .error = console});
    } catch (...) {
        close_streams();
        throw;
    }
    close_streams();
    child->resume();
    return child;
}

/// The files of a body run together: "console" for the replay up to its call, "replay" for the
/// body.
std::string body_file(const std::string& root, std::string_view kind, int body,
                      std::string_view stream) {
    return inside(root, std::string(kind) + '.' + std::to_string(body) + '.' + std::string(stream));
}

std::string handle_text(HANDLE handle) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(handle));
}

/// The replays that run the bodies, with the test's ends of their pipes and the mutex of their
/// steps.
class Replays final : public Crowd {
public:
    Replays(int bodies, int call)
        : from_bodies_(pipe_inherited_at(false)),
          steps_(L"fravel-replay-" + std::to_wstring(::GetCurrentProcessId()) + L'-' +
                 std::to_wstring(call)),
          steps_mutex_(::CreateMutexW(nullptr, FALSE, steps_.c_str())) {
        to_bodies_.reserve(bodies);
        for (int body = 0; body < bodies; ++body) to_bodies_.push_back(pipe_inherited_at(true));
    }
    Replays(const Replays&) = delete;
    Replays& operator=(const Replays&) = delete;
    /// Ends the bodies that still run.
    ~Replays() override {
        close_ends_of_bodies();
        processes_.clear();
        for (const Pipe& pipe : to_bodies_) ::CloseHandle(pipe.write);
        ::CloseHandle(from_bodies_.read);
        ::CloseHandle(steps_mutex_);
    }

    /// The name of the mutex that the replays take turns at.
    [[nodiscard]] std::string steps() const { return platform::windows::utf8(steps_); }

    /// Starts the next body, which learns of its pipes from the environment.
    void start(const std::vector<std::string>& words, const std::string& console) {
        const Pipe& to_body = to_bodies_.at(processes_.size());
        set_variable(replay_pipes,
                     handle_text(from_bodies_.write) + ' ' + handle_text(to_body.read));
        processes_.push_back(start_replay(words, console));
    }

    /// Once all have started, the ends that they inherited are theirs alone.
    void close_ends_of_bodies() {
        if (from_bodies_.write != nullptr)
            ::CloseHandle(std::exchange(from_bodies_.write, nullptr));
        for (Pipe& pipe : to_bodies_) {
            if (pipe.read != nullptr) ::CloseHandle(std::exchange(pipe.read, nullptr));
        }
    }

    [[nodiscard]] std::optional<Message> next_message() override {
        DWORD available = 0;
        Message message;
        DWORD count = 0;
        if (::PeekNamedPipe(from_bodies_.read, nullptr, 0, nullptr, &available, nullptr) == 0 ||
            available < sizeof message) {
            ::Sleep(1);
            return std::nullopt;
        }
        if (::ReadFile(from_bodies_.read, &message, sizeof message, &count, nullptr) == 0 ||
            count != sizeof message) {
            throw std::runtime_error("cannot hear the bodies");
        }
        return message;
    }

    [[nodiscard]] bool has_ended(int body) override { return processes_[body]->has_ended(); }

    void release(int body) override {
        DWORD count = 0;
        if (::WriteFile(to_bodies_[body].write, "+", 1, &count, nullptr) == 0 || count != 1) {
            throw std::runtime_error("cannot release a body");
        }
    }

    void kill(int body) override {
        ::TerminateProcess(processes_[body]->process(), windows::killed_exit_code);
    }

    [[nodiscard]] int exit_code(int body) const {
        return exit_code_of(processes_[body]->exit_code());
    }

private:
    Pipe from_bodies_;
    std::vector<Pipe> to_bodies_;
    std::wstring steps_;
    HANDLE steps_mutex_;
    std::vector<std::unique_ptr<windows::Child>> processes_;
};

/// How a body run together ended, from the files of its replay.
Outcome body_outcome(const std::string& root, int call, int body, int exit_code) {
    if (!exists(body_file(root, "replay", body, "out"))) {
        throw std::runtime_error("the replay of the test did not reach its call " +
                                 std::to_string(call) + ":\n" +
                                 read_file(body_file(root, "console", body, "out")));
    }
    Outcome outcome{.exit_code = exit_code,
                    .out = read_file(body_file(root, "replay", body, "out")),
                    .err = read_file(body_file(root, "replay", body, "err"))};
    for (const char* const sign : {"Assertion", "Internal error"}) {
        if (outcome.err.find(sign) != std::string::npos) throw std::runtime_error(outcome.err);
    }
    return outcome;
}

std::string body_key(int call, int body) {
    return std::to_string(call) + '.' + std::to_string(body);
}

std::string reports_file(const std::string& root, int call) {
    return platform::windows::utf8((states_of(root) / std::to_string(call)).native()) + ".reports";
}

void save_together(const std::string& root, int call, const TogetherOutcome& outcome) {
    for (std::size_t body = 0; body < outcome.bodies.size(); ++body) {
        save_outcome(root, body_key(call, static_cast<int>(body)), outcome.bodies[body]);
    }
    write_file(reports_file(root, call), std::to_string(outcome.reports));
}

TogetherOutcome saved_together(const std::string& root, int call, int bodies) {
    TogetherOutcome outcome{.reports = std::stoi(read_file(reports_file(root, call)))};
    for (int body = 0; body < bodies; ++body) {
        outcome.bodies.push_back(saved_outcome(root, body_key(call, body)));
    }
    return outcome;
}

/// In a replay for bodies run together, runs the body that it is told, once the others have set
/// the files back and replayed the test's steps.
[[noreturn]] void run_body(const std::function<void(const Together&)>& body) {
    take_replay_output();
    std::uintptr_t to_test = 0;
    std::uintptr_t from_test = 0;
    std::istringstream(platform::environment_variable(replay_pipes).value()) >> to_test >>
        from_test;
    // NOLINTBEGIN(performance-no-int-to-ptr)
    const Member member(std::stoi(platform::environment_variable(replay_body).value()),
                        reinterpret_cast<HANDLE>(to_test), reinterpret_cast<HANDLE>(from_test));
    // NOLINTEND(performance-no-int-to-ptr)
    end_replayed_steps();
    member.meet();
    const int code = platform::run_program([&] {
        body(member);
        return 0;
    });
    std::fflush(nullptr);
    std::_Exit(code);
}

std::string fresh_root() {
    std::random_device entropy;
    for (;;) {
        const fs::path root = fs::temp_directory_path() / ("fravel-" + std::to_string(entropy()));
        if (fs::create_directory(root)) return platform::windows::utf8(root.native());
    }
}

}  // namespace

bool copies_are_replays() {
    return true;
}

void set_replay_command(std::function<std::vector<std::string>()> command) {
    replay_command() = std::move(command);
}

Scratch::Scratch(std::string_view zone_name)
    : zone_name_(zone_name),
      previous_directory_(platform::windows::utf8(fs::current_path().native())) {
    // Another scratch directory of the test, which the replay passes through, is made anew.
    const bool is_replayed = replays_for(scratch_roots().size());
    if (is_replayed) {
        begin_replayed_steps();
        root_ = platform::environment_variable(replay_root).value();
        restore_state(root_, 0);
    } else {
        root_ = fresh_root();
        fs::copy(source_path("home"), path_of(home()), fs::copy_options::recursive);
        fs::remove(path_of(home("CMakeLists.txt")));
        // A link needs a right that not every user has; a copy serves as well.
        std::error_code no_link;
        fs::create_directory_symlink(BUILD_ROOT "/bin", path_of(home("bin")), no_link);
        if (no_link) fs::copy(BUILD_ROOT "/bin", path_of(home("bin")), fs::copy_options::recursive);
        fs::create_directories(path_of(zone()));
        fs::create_directories(path_of(tmp()));
        save_state(root_, 0);
    }
    scratch_roots().push_back(root_);
    clear_system_variables();
    set_variable("FRVHOME", home());
    set_variable("FRVZONE", zone());
    set_variable("FRVTMPDIR", tmp());
    fs::current_path(path_of(zone()));
}

Scratch::~Scratch() {
    std::error_code ignored;
    fs::current_path(path_of(previous_directory_), ignored);
    if (platform::environment_variable(replay_root) == root_) return;
    fs::remove_all(path_of(root_), ignored);
    fs::remove_all(states_of(root_), ignored);
}

Outcome Scratch::run(std::string_view program, const RunOptions& options) const {
    std::vector<std::string> words = {program.find(':') != std::string_view::npos ||
                                              program.starts_with('/')
                                          ? std::string(program)
                                          : program_path(program)};
    words.insert(words.end(), options.arguments.begin(), options.arguments.end());
    return run_process(words, options, root_);
}

Outcome Scratch::run_forked(const std::function<void()>& body, const RunOptions& options) const {
    const int call = ++forked_calls;
    if (const char* const replayed = std::getenv(replay_call)) {
        if (std::atoi(replayed) != call) {
            if (platform::environment_variable(replay_root) != root_) return {};
            restore_state(root_, call);
            return saved_outcome(root_, std::to_string(call));
        }
        take_replay_output();
        windows::announce_the_body();
        const int code = platform::run_program([&] {
            body();
            return 0;
        });
        std::fflush(nullptr);
        std::_Exit(code);
    }

    for (const std::string& output : {root("replay.out"), root("replay.err")}) kit::remove(output);
    set_variable(replay_call, std::to_string(call));
    set_variable(replay_root, root_);
    const auto order = std::ranges::find(scratch_roots(), root_) - scratch_roots().begin();
    set_variable(replay_scratch, std::to_string(order));
    set_variable(replay_out, root("replay.out"));
    set_variable(replay_err, root("replay.err"));
    Outcome outcome = run_process(replay_command()(), options, root_, true);
    for (const char* const variable :
         {replay_call, replay_root, replay_out, replay_err, replay_scratch}) {
        set_variable(variable, std::nullopt);
    }
    if (!exists(root("replay.out"))) {
        throw std::runtime_error("the replay of the test did not reach its call " +
                                 std::to_string(call) + ":\n" + outcome.out);
    }
    outcome.out = read_file(root("replay.out"));
    outcome.err = read_file(root("replay.err"));
    save_outcome(root_, std::to_string(call), outcome);
    save_state(root_, call);
    return outcome;
}

int run_alone(const std::vector<std::string>& words, int time_limit) {
    const windows::Child child(words, std::nullopt);
    child.resume();
    if (!child.wait_until(windows::deadline_in(std::chrono::seconds(time_limit)))) {
        child.end();
        throw std::runtime_error("ran past " + std::to_string(time_limit) + " s");
    }
    return static_cast<int>(child.exit_code());
}

void set_variable(const std::string& name, const std::optional<std::string>& value) {
    // The C library keeps a copy of its own, which `getenv` reads, and removes a variable that it
    // is given empty: the system's own is set last, and keeps an empty one.
    ::_wputenv_s(wide(name).c_str(), value ? wide(*value).c_str() : L"");
    ::SetEnvironmentVariableW(wide(name).c_str(), value ? wide(*value).c_str() : nullptr);
}

TogetherOutcome Scratch::run_together(const std::function<void(const Together&)>& body,
                                      const TogetherOptions& options) const {
    const int call = ++forked_calls;
    if (const char* const replayed = std::getenv(replay_call)) {
        if (std::atoi(replayed) == call) run_body(body);
        if (platform::environment_variable(replay_root) != root_) {
            return {.bodies = std::vector<Outcome>(options.bodies)};
        }
        restore_state(root_, call);
        return saved_together(root_, call, options.bodies);
    }

    // Before any starts: a replay that sets the files back must see none vanish.
    for (int index = 0; index < options.bodies; ++index) {
        for (const char* const stream : {"out", "err"}) {
            kit::remove(body_file(root_, "replay", index, stream));
        }
    }
    Replays replays(options.bodies, call);
    set_variable(replay_call, std::to_string(call));
    set_variable(replay_root, root_);
    const auto order = std::ranges::find(scratch_roots(), root_) - scratch_roots().begin();
    set_variable(replay_scratch, std::to_string(order));
    set_variable(replay_mutex, replays.steps());
    for (int index = 0; index < options.bodies; ++index) {
        set_variable(replay_body, std::to_string(index));
        set_variable(replay_out, body_file(root_, "replay", index, "out"));
        set_variable(replay_err, body_file(root_, "replay", index, "err"));
        replays.start(replay_command()(), body_file(root_, "console", index, "out"));
    }
    for (const char* const variable : {replay_call, replay_root, replay_scratch, replay_out,
                                       replay_err, replay_body, replay_pipes, replay_mutex}) {
        set_variable(variable, std::nullopt);
    }
    replays.close_ends_of_bodies();

    TogetherOutcome outcome{.reports = serve(replays, options)};
    for (int index = 0; index < options.bodies; ++index) {
        outcome.bodies.push_back(body_outcome(root_, call, index, replays.exit_code(index)));
    }
    save_together(root_, call, outcome);
    save_state(root_, call);
    return outcome;
}

}  // namespace fravel::kit
