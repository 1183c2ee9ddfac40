#pragma once

#include <cstdint>
#include <optional>

namespace fravel::platform {

/// Whole seconds of the clock that stamps files.
[[nodiscard]] std::int64_t now_seconds();

void sleep_milliseconds(int milliseconds);

struct LocalTime {
    int year;   ///< Four digits.
    int month;  ///< 1 to 12.
    int day;
    int hour;
    int minute;
    int second;
};

/// Nothing when the system cannot tell.
[[nodiscard]] std::optional<LocalTime> local_time();

}  // namespace fravel::platform
