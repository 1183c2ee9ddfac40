// The date, the time and a real as it is shown.
#pragma once

#include <cstddef>
#include <string>

namespace fravel::foundation {

struct TimeOfDay {
    int hour;
    int minute;
    int second;
};

struct Date {
    int day;
    int month;
    int year;
};

/// The local time; 99, 99, 99 when the system cannot tell.
[[nodiscard]] TimeOfDay os_time();

/// The local date; 99, 99, 9999 when the system cannot tell.
[[nodiscard]] Date os_date();

/// The code of the kind of system, the same on every host.
[[nodiscard]] constexpr int os_system_type() {
    return 4;
}

/// A flag that is set on every host.
[[nodiscard]] constexpr int os_flag_one() {
    return 1;
}

struct ShownReal {
    std::string text;
    float value;  ///< What the text reads back as.
};

/// The real with `decimals` decimals and always a point, right-aligned in `width` characters of
/// which the last is a blank. A real that needs more gets more.
[[nodiscard]] ShownReal os_format_real(float value, int decimals, std::size_t width);

}  // namespace fravel::foundation
