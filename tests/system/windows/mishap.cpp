// The program runs under the test kit's debugger, which sees each call by which it changes a file.
#include "tests/system/mishap.hpp"

#include <filesystem>
#include <stdexcept>

#include "platform/os/windows/names.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/host/windows/debugger.hpp"

namespace fravel::system_tests {
namespace {

using kit::windows::Next;

constexpr int time_limit = 300;

/// The standard handles of the victim: its input file, and no output.
class Streams {
public:
    explicit Streams(const std::string& input_file) {
        handles_.input = opened(platform::windows::wide(input_file), GENERIC_READ, OPEN_EXISTING);
        handles_.output = opened(L"NUL", GENERIC_WRITE, OPEN_EXISTING);
        handles_.error = handles_.output;
    }
    Streams(const Streams&) = delete;
    Streams& operator=(const Streams&) = delete;
    ~Streams() {
        ::CloseHandle(handles_.input);
        ::CloseHandle(handles_.output);
    }

    [[nodiscard]] kit::windows::StandardHandles handles() const { return handles_; }

private:
    static HANDLE opened(const std::wstring& name, DWORD access, DWORD disposition) {
        SECURITY_ATTRIBUTES inheritable{.nLength = sizeof(SECURITY_ATTRIBUTES),
                                        .lpSecurityDescriptor = nullptr,
                                        .bInheritHandle = TRUE};
        const HANDLE handle =
            ::CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                          disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open a stream");
        return handle;
    }

    kit::windows::StandardHandles handles_{};
};

kit::windows::Ending run_watched(const Victim& victim,
                                 std::function<Next(int change)> after_change) {
    const Streams streams(victim.input_file);
    const kit::windows::Watch watch{.directories = victim.directories,
                                    .after_change = std::move(after_change)};
    const kit::windows::Ending ending =
        kit::windows::run_watched(victim.command, streams.handles(), watch, time_limit);
    // As the system tells a crash, such as 0xC0000005 for a bad address.
    if ((ending.exit_code & 0xF0000000) == 0xC0000000 &&
        ending.exit_code != kit::windows::killed_exit_code) {
        throw std::runtime_error("the program has crashed");
    }
    return ending;
}

/// The system closes the files of a killed process, and so releases its locks and removes what it
/// was to delete on closing, a moment after the process has ended. Until then a new one may find
/// a file held, or still there, which a POSIX host never shows: this waits for that moment, as a
/// file that no process holds can be opened for this one alone.
void wait_until_released(const std::vector<std::string>& directories) {
    constexpr int most_tries = 500;
    for (const std::string& directory : directories) {
        for (const auto& entry : std::filesystem::directory_iterator(kit::path_of(directory))) {
            if (!entry.is_regular_file()) continue;
            for (int tries = 0; tries < most_tries; ++tries) {
                const HANDLE alone = ::CreateFileW(entry.path().c_str(), GENERIC_READ, 0, nullptr,
                                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
                if (alone != INVALID_HANDLE_VALUE) {
                    ::CloseHandle(alone);
                    break;
                }
                const DWORD why = ::GetLastError();
                if (why != ERROR_SHARING_VIOLATION && why != ERROR_ACCESS_DENIED) break;
                ::Sleep(20);
            }
        }
    }
}

}  // namespace

// Sparser than on other hosts: each recovery that copies the test process replays it up to there,
// stops included, which makes the time grow as the square of their number.
int moments_apart() {
    return 10;
}

int killed_exit_code() {
    return -static_cast<int>(kit::windows::killed_exit_code & 0xFFFF);
}

int count_changes(const Victim& victim) {
    return run_watched(victim, [](int /*change*/) { return Next::go_on; }).changes;
}

int run_into(Mishap mishap, int change, const Victim& victim) {
    const Next next = mishap == Mishap::killed ? Next::kill : Next::fill_disk;
    const kit::windows::Ending ending =
        run_watched(victim, [&](int reached) { return reached == change ? next : Next::go_on; });
    if (ending.changes < change) throw std::runtime_error("the program ended early");
    if (ending.exit_code == kit::windows::killed_exit_code) {
        wait_until_released(victim.directories);
        return killed_exit_code();
    }
    return static_cast<int>(ending.exit_code & 0xFF);
}

}  // namespace fravel::system_tests
