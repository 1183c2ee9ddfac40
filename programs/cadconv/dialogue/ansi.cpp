#include "programs/cadconv/dialogue/ansi.hpp"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/os/console.hpp"

namespace fravel::cadconv {

void AnsiConsole::ansiseq(std::string_view text) const {
    platform::console_write(std::string{prefix_, '\x1b', '['}.append(text));
}

void AnsiConsole::ansimove(ScreenAxis axis, int count) const {
    if (count == 0) return;
    const char forward = axis == ScreenAxis::across ? 'C' : 'B';
    const char backward = axis == ScreenAxis::across ? 'D' : 'A';
    ansiseq(std::to_string(std::abs(std::int64_t{count})) + (count > 0 ? forward : backward));
}

void AnsiConsole::move_by(int columns, int rows) const {
    ansimove(ScreenAxis::across, columns);
    ansimove(ScreenAxis::down, rows);
}

void AnsiConsole::move_to(int column, int row) const {
    ansiseq(std::to_string(row) + ";" + std::to_string(column) + "f");
}

void AnsiConsole::clear_screen() const {
    move_to(1, 1);
    erase_to_end_of_screen();
}

void AnsiConsole::erase_to_end_of_line() const {
    ansiseq("K");
}

void AnsiConsole::erase_to_end_of_screen() const {
    ansiseq("J");
}

void AnsiConsole::reverse_video(bool on) const {
    ansiseq(on ? "7m" : "0m");
}

void AnsiConsole::bell() {
    platform::console_write("\a");
}

}  // namespace fravel::cadconv
