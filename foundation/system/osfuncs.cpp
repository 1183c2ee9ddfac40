#include "foundation/system/osfuncs.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/os/clock.hpp"

namespace fravel::foundation {

TimeOfDay os_time() {
    const auto now = platform::local_time();
    return now ? TimeOfDay{now->hour, now->minute, now->second} : TimeOfDay{99, 99, 99};
}

Date os_date() {
    const auto now = platform::local_time();
    return now ? Date{now->day, now->month, now->year} : Date{99, 99, 9999};
}

ShownReal os_format_real(float value, int decimals, std::size_t width) {
    const auto print = [&](char* out, std::size_t room) {
        return std::max(std::snprintf(out, room, "%#.*f ", decimals, value), 0);
    };
    std::string text(print(nullptr, 0), ' ');
    print(text.data(), text.size() + 1);
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return {text, std::strtof(text.c_str(), nullptr)};
}

}  // namespace fravel::foundation
