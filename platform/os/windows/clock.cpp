#include "platform/os/clock.hpp"

#include <windows.h>

#include <algorithm>
#include <ctime>

namespace fravel::platform {

std::int64_t now_seconds() {
    return std::time(nullptr);
}

void sleep_milliseconds(int milliseconds) {
    ::Sleep(static_cast<DWORD>(std::max(milliseconds, 0)));
}

std::optional<LocalTime> local_time() {
    SYSTEMTIME local{};
    ::GetLocalTime(&local);
    return LocalTime{.year = local.wYear,
                     .month = local.wMonth,
                     .day = local.wDay,
                     .hour = local.wHour,
                     .minute = local.wMinute,
                     .second = local.wSecond};
}

}  // namespace fravel::platform
