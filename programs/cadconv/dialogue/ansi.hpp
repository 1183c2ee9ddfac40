// Control sequences of the terminal, for displays that overwrite their own lines.
#pragma once

#include <string_view>

namespace fravel::cadconv {

enum class ScreenAxis { across = 1, down = 2 };

/// Writes each sequence without a line end, behind a prefix character.
class AnsiConsole {
public:
    void set_prefix(char prefix) { prefix_ = prefix; }

    /// Writes the prefix, the escape character, "[" and the text.
    void ansiseq(std::string_view text) const;

    /// Moves the cursor `count` places right or down; left or up when it is negative.
    void ansimove(ScreenAxis axis, int count) const;

    void move_by(int columns, int rows) const;
    void move_to(int column, int row) const;
    void clear_screen() const;
    void erase_to_end_of_line() const;
    void erase_to_end_of_screen() const;
    void reverse_video(bool on) const;
    static void bell();

private:
    char prefix_ = ' ';
};

}  // namespace fravel::cadconv
