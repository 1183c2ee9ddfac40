/*
 * Prints the closing lines of a run and ends it with an exception. The fatal errors all pass
 * through `errfat`, which fills the values into the text, prints it and then stops.
 */
#include "support/run/errfuns.hpp"

#include <string>

#include "platform/io/layout.hpp"
#include "platform/io/list_directed.hpp"
#include "platform/io/stop.hpp"
#include "support/text/charfuns.hpp"

namespace fravel::support {
namespace {

constexpr std::size_t longest_message = 198;

/// A "%" beyond the last value stays: it may belong to a file name.
std::string with_values(std::string_view text, std::initializer_list<std::int64_t> values) {
    std::string message;
    const std::int64_t* value = values.begin();
    for (const char c : text) {
        // Values are used in order: "index=% > max=%" with 12 and 10 becomes "index=12 > max=10".
        if (c == '%' && value != values.end()) {
            message += platform::layout(platform::field_i(*value, nbchif(*value)));
            ++value;
        } else {
            message += c;
        }
    }
    return message;
}

}  // namespace

void stop(std::string_view text) {
    platform::console_line(text);
    throw platform::Stop{};
}

void errfat(std::string_view routine, std::string_view text,
            std::initializer_list<std::int64_t> values) {
    if (longch(routine) > 0) platform::console_list("Fatal error in ", routine, " : ");
    // The cut comes after the values are filled in, so their digits count towards the 198
    // characters.
    platform::console_list(with_values(text, values).substr(0, longest_message));
    platform::console_list("Program terminated.");
    stop();
}

void errfa1(std::string_view routine, std::string_view text, std::int64_t value) {
    errfat(routine, text, {value});
}

void vertab(std::string_view routine, std::string_view table, std::int64_t maximum,
            std::int64_t index) {
    // The maximum itself is still allowed: with a maximum of 10, index 10 returns and 11 stops.
    if (index <= maximum) return;
    errfat(routine, "Table " + std::string(table) + " overflow, index=% > max=%", {index, maximum});
}

}  // namespace fravel::support
