// Stops. Each prints its lines and throws `platform::Stop` with the exit code 0: what tells the
// front-end of a failure is the run marker, which none of them touches.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace fravel::support {

/// Ends the program with a last console line.
[[noreturn]] void stop(std::string_view text = "Stop - Program terminated.");

/// A fatal error of `routine`, which may be blank. Each "%" of the text shows the next value.
[[noreturn]] void errfat(std::string_view routine, std::string_view text,
                         std::initializer_list<std::int64_t> values = {});

/// `errfat` with one value.
[[noreturn]] void errfa1(std::string_view routine, std::string_view text, std::int64_t value);

/// Stops with the overflow message of a table when `index` exceeds `maximum`.
void vertab(std::string_view routine, std::string_view table, std::int64_t maximum,
            std::int64_t index);

}  // namespace fravel::support
