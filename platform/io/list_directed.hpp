// List-directed text: values in free form.
//
// Input. Values are separated by blanks, tabs, commas and line ends; "r*value" repeats a value; a
// real may have an E or D exponent; a text may be quoted. An empty value (",," or "r*") and every
// value after a "/" leave their variable as it was. NaN, infinities and values beyond the type's
// largest are errors; those too small for its smallest denormal read as zero, on every host alike.
// What follows the last value on its line is ignored.
//
// Output. One line that begins with a blank; a blank between two items unless both are texts;
// reals with the shortest digits that read back exactly.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/console.hpp"

namespace fravel::platform {

// clang-format off
enum class [[nodiscard]] ReadStatus { ok, end_of_file, error };
// clang-format on

/// Where a list goes on when its line is used up.
class LineSource {
public:
    /// The next line without its end, valid until the next operation; nothing at the end.
    [[nodiscard]] virtual std::optional<std::string_view> next_line() = 0;

protected:
    ~LineSource() = default;
};

/// One list-directed read, value by value, for lists whose shape depends on their own values.
/// After a failure every further `read` fails the same way.
class ListInput {
public:
    /// Reads from the next line of a file on, across lines.
    explicit ListInput(LineSource& file) : file_(&file) {}

    /// Reads from one line alone; running out of values is `end_of_file`.
    explicit ListInput(std::string_view line) : rest_(line) {}

    /// Reads `int`, `float`, `double` and `std::string` variables, and spans or vectors of them.
    template <class... Items>
    ReadStatus read(Items&&... items) {
        (take(items), ...);
        return status_;
    }

    /// Whether a variable was left as it was, by an empty value or a "/".
    [[nodiscard]] bool skipped_a_value() const { return skipped_; }

private:
    void take(int& value);
    void take(float& value);
    void take(double& value);
    void take(std::string& value);

    template <class T, std::size_t extent>
    void take(std::span<T, extent> values) {
        for (T& value : values) take(value);
    }

    template <class T>
    void take(std::vector<T>& values) {
        take(std::span<T>(values));
    }

    template <class Number>
    void take_number(Number& value);
    bool find_value();
    std::optional<std::string_view> cut_value();

    LineSource* file_ = nullptr;
    std::string_view rest_;
    ReadStatus status_ = ReadStatus::ok;
    bool after_value_ = false;  ///< The next comma only ends the value just read.
    bool ended_ = false;        ///< A "/" was met.
    bool skipped_ = false;
    int repeats_left_ = 0;
    std::string_view repeated_;
};

/// One list-directed read from a text.
template <class... Items>
ReadStatus read_list(std::string_view line, Items&&... items) {
    return ListInput(line).read(items...);
}

/// The value of a word that is one number and nothing else, in the forms of list-directed input.
/// `Number` is `int`, `float` or `double`.
template <class Number>
[[nodiscard]] std::optional<Number> parse_number(std::string_view word);

/// Builds one list-directed line at the end of a text.
class ListOutput {
public:
    explicit ListOutput(std::string& line) : line_(line) { line_ += ' '; }

    /// Writes integers, reals and texts, and spans or vectors of them.
    template <class... Items>
    void write(const Items&... items) {
        (put(items), ...);
    }

private:
    enum class Item { none, text, number };

    void put(std::string_view text);
    void put(float value);
    void put(double value);
    void put(std::integral auto value) { put_integer(static_cast<std::int64_t>(value)); }

    template <class T, std::size_t extent>
    void put(std::span<T, extent> values) {
        for (const T& value : values) put(value);
    }

    template <class T>
    void put(const std::vector<T>& values) {
        put(std::span<const T>(values));
    }

    void put_integer(std::int64_t value);
    void begin(Item item);

    std::string& line_;
    Item last_ = Item::none;
};

/// The items as one list-directed line, without its end.
template <class... Items>
[[nodiscard]] std::string list_line(const Items&... items) {
    std::string line;
    ListOutput(line).write(items...);
    return line;
}

/// Writes one list-directed line on the console.
template <class... Items>
void console_list(const Items&... items) {
    console_line(list_line(items...));
}

}  // namespace fravel::platform
