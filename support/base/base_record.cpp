#include "support/base/base_record.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fravel::support {
namespace {

constexpr int largest_unsplit = 4999999;
constexpr int low_range = 1000;

int saturated(double value) {
    constexpr double largest = std::numeric_limits<int>::max();
    return static_cast<int>(value < largest ? std::max(value, -largest) : largest);
}

}  // namespace

int rounded(float value) {
    return saturated(std::round(value));
}

SplitNumber gbdecp(int number) {
    if (number <= largest_unsplit) return {static_cast<float>(number), 0};
    const int thousands = number / low_range;
    return {static_cast<float>(-thousands), static_cast<float>(number % low_range)};
}

int gbrecp(SplitNumber number) {
    const int high = rounded(number.high);
    return high >= 0 ? high
                     : saturated(-static_cast<double>(high) * low_range + rounded(number.low));
}

int BaseRecord::integer(int number) const {
    if (number != entity_field::patches_high) return rounded(field(number));
    return gbrecp({field(entity_field::patches_high), field(entity_field::patches_low)});
}

}  // namespace fravel::support
