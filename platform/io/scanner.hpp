#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <type_traits>

#include "platform/io/list_directed.hpp"
#include "platform/io/text.hpp"

namespace fravel::platform {

/// Takes numbers from the front of a line as the conversions "%f" and "%d" do: blanks are skipped,
/// and a number ends at the first character that cannot belong to it. After a failure every
/// further number fails too.
class Scanner {
public:
    explicit Scanner(std::string_view line) : rest_(line) {}

    /// The next real, when it is finite; one too small for a `double` is zero.
    std::optional<double> real() { return next<double>(); }
    std::optional<int> integer() { return next<int>(); }

    /// What follows the last number taken.
    [[nodiscard]] std::string_view rest() const { return rest_; }

    /// Whether two numbers met with neither a blank nor a sign between them, so that the digits of
    /// one may have gone to the other.
    [[nodiscard]] bool ran_together() const { return ran_together_; }

private:
    template <class Number>
    std::optional<Number> next() {
        if (after_number_ && rest_.starts_with('.')) ran_together_ = true;
        std::string_view text = trim_left(rest_);
        if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);

        Number value{};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        std::optional<Number> number;
        if (error == std::errc() && std::isfinite(value)) number = value;
        // Too small for the type, a real reads as zero, as in list-directed input.
        if constexpr (std::is_floating_point_v<Number>) {
            if (error == std::errc::result_out_of_range) {
                number = parse_number<Number>(text.substr(0, end - text.data()));
            }
        }
        after_number_ = number.has_value();
        rest_ = after_number_ ? text.substr(end - text.data()) : "";
        return number;
    }

    std::string_view rest_;
    bool after_number_ = false;
    bool ran_together_ = false;
};

}  // namespace fravel::platform
