/*
 * Tells the time and sleeps through the C library and POSIX, keeping no state of its own.
 */
#include "platform/os/clock.hpp"

#include <ctime>

namespace fravel::platform {

std::int64_t now_seconds() {
    return std::time(nullptr);
}

void sleep_milliseconds(int milliseconds) {
    // `tv_nsec` must stay below one second: 1500 gives 1 s and 500000000 ns.
    const timespec pause{.tv_sec = milliseconds / 1000, .tv_nsec = milliseconds % 1000 * 1000000L};
    ::nanosleep(&pause, nullptr);
}

std::optional<LocalTime> local_time() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local) == nullptr) return std::nullopt;
    // `tm` counts years from 1900 and months from 0: 125 and 0 become 2025 and 1.
    return LocalTime{.year = local.tm_year + 1900,
                     .month = local.tm_mon + 1,
                     .day = local.tm_mday,
                     .hour = local.tm_hour,
                     .minute = local.tm_min,
                     .second = local.tm_sec};
}

}  // namespace fravel::platform
