#include "platform/os/console.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/os/standard_input.hpp"
#include "platform/os/windows/console_chunks.hpp"
#include "platform/os/windows/names.hpp"

namespace fravel::platform {
namespace {

constexpr char escape = '\x1b';

/// Whether a byte ends a control sequence that began with the escape character and "[".
bool ends_sequence(char c) {
    return c >= '@' && c <= '~';
}

/// The text without its control sequences, for a console that would show them as they stand.
std::string without_sequences(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != escape || i + 1 == text.size() || text[i + 1] != '[') {
            plain += text[i];
            continue;
        }
        for (i += 2; i < text.size() && !ends_sequence(text[i]);) ++i;
    }
    return plain;
}

/// A standard stream. A console window takes text through the wide calls, which need no code page
/// and never split a character; a file or a pipe takes the bytes as they stand, the same bytes on
/// every host, through the C stream.
class Stream {
public:
    Stream(DWORD which, std::FILE* stream) : handle_(::GetStdHandle(which)), stream_(stream) {
        ::_setmode(::_fileno(stream_), _O_BINARY);
        DWORD mode = 0;
        is_console_ = handle_ != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle_, &mode) != 0;
        if (!is_console_) return;

        // Consoles before those of 2016 cannot be asked to, and show the sequences raw.
        original_mode_ = mode;
        interprets_sequences_ =
            ::SetConsoleMode(handle_, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
    }

    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    ~Stream() {
        flush();
        if (interprets_sequences_) ::SetConsoleMode(handle_, original_mode_);
    }

    [[nodiscard]] bool is_console() const { return is_console_; }
    [[nodiscard]] bool interprets_sequences() const { return interprets_sequences_; }
    [[nodiscard]] HANDLE handle() const { return handle_; }

    void write(std::string_view text) {
        if (text.empty()) return;
        if (!is_console_) {
            std::fwrite(text.data(), 1, text.size(), stream_);
            return;
        }
        pending_ += interprets_sequences_ ? std::string(text) : without_sequences(text);
        if (pending_.size() >= flush_size) flush();
    }

    void flush() {
        if (!is_console_) {
            std::fflush(stream_);
            return;
        }
        // A character cut at the end of the buffer waits for its rest.
        std::size_t whole = pending_.size();
        for (std::size_t back = 1; back <= 3 && back <= pending_.size(); ++back) {
            const auto byte = static_cast<unsigned char>(pending_[pending_.size() - back]);
            if ((byte & 0xC0) != 0x80) {
                const std::size_t needed = byte >= 0xF0   ? 4
                                           : byte >= 0xE0 ? 3
                                           : byte >= 0xC0 ? 2
                                                          : 1;
                if (needed > back) whole = pending_.size() - back;
                break;
            }
        }
        const std::wstring text = windows::wide(std::string_view(pending_).substr(0, whole));
        pending_.erase(0, whole);
        for (std::size_t done = 0; done < text.size();) {
            DWORD written = 0;
            const auto count = static_cast<DWORD>(
                windows::console_chunk(std::wstring_view(text).substr(done), 1 << 14));
            if (::WriteConsoleW(handle_, text.data() + done, count, &written, nullptr) == 0 ||
                written == 0) {
                failed_ = true;
                return;
            }
            done += written;
        }
    }

    [[nodiscard]] bool failed() {
        flush();
        return is_console_ ? failed_ : std::ferror(stream_) != 0;
    }

private:
    static constexpr std::size_t flush_size = 1 << 12;

    HANDLE handle_;
    std::FILE* stream_;
    bool is_console_ = false;
    bool interprets_sequences_ = false;
    DWORD original_mode_ = 0;
    bool failed_ = false;
    std::string pending_;
};

Stream& output() {
    static Stream stream(STD_OUTPUT_HANDLE, stdout);
    return stream;
}

Stream& errors() {
    static Stream stream(STD_ERROR_HANDLE, stderr);
    return stream;
}

/// Fills the screen buffer with blanks and puts the cursor home, as "cls" does.
void clear_through_calls(HANDLE console) {
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    if (::GetConsoleScreenBufferInfo(console, &screen) == 0) return;
    const DWORD cells = static_cast<DWORD>(screen.dwSize.X) * static_cast<DWORD>(screen.dwSize.Y);
    const COORD home{0, 0};
    DWORD done = 0;
    ::FillConsoleOutputCharacterW(console, L' ', cells, home, &done);
    ::FillConsoleOutputAttribute(console, screen.wAttributes, cells, home, &done);
    ::SetConsoleCursorPosition(console, home);
}

/// The next line typed in a console window, as UTF-8; nothing at the end of the input.
std::optional<std::string> console_window_line(HANDLE input) {
    std::wstring line;
    for (;;) {
        wchar_t c = 0;
        DWORD count = 0;
        if (::ReadConsoleW(input, &c, 1, &count, nullptr) == 0 || count == 0) {
            if (line.empty()) return std::nullopt;
            break;
        }
        // Ctrl+Z at the start of a line ends the input, as in any console program.
        if (c == L'\x1a' && line.empty()) return std::nullopt;
        if (c == L'\n') break;
        line += c;
    }
    if (line.ends_with(L'\r')) line.pop_back();
    return windows::utf8(line);
}

}  // namespace

std::size_t windows::console_chunk(std::wstring_view text, std::size_t most) {
    if (text.size() <= most) return text.size();
    // Wide text made from UTF-8 holds no lone surrogate: a high one is followed by a low one.
    const bool is_high_surrogate = text[most - 1] >= 0xD800 && text[most - 1] <= 0xDBFF;
    return is_high_surrogate ? most - 1 : most;
}

void console_write(std::string_view text) {
    output().write(text);
}

void console_line(std::string_view text) {
    console_write(text);
    console_write("\n");
}

void console_error_line(std::string_view text) {
    console_flush();
    errors().write(std::string(text) + '\n');
    errors().flush();
}

void console_flush() {
    output().flush();
}

bool console_failed() {
    return output().failed();
}

void console_clear() {
    Stream& screen = output();
    if (!screen.is_console()) return;
    if (screen.interprets_sequences()) {
        screen.write("\x1b[H\x1b[2J");
        screen.flush();
        return;
    }
    screen.flush();
    clear_through_calls(screen.handle());
}

std::optional<std::string> console_read_line() {
    console_flush();
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (input != INVALID_HANDLE_VALUE && ::GetConsoleMode(input, &mode) != 0) {
        return console_window_line(input);
    }

    static const int binary = ::_setmode(::_fileno(stdin), _O_BINARY);
    static_cast<void>(binary);
    return read_standard_input_line();
}

}  // namespace fravel::platform
