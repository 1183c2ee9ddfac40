#include "support/text/charfuns.hpp"

#include <algorithm>

#include "foundation/names/crenom.hpp"
#include "foundation/system/osfuncs.hpp"
#include "platform/io/layout.hpp"

namespace fravel::support {
namespace {

std::string_view unsigned_part(std::string_view number) {
    return number.substr(number.starts_with('+') || number.starts_with('-') ? 1 : 0);
}

bool is_mantissa(std::string_view text, NumberKind kind) {
    const auto digits = std::ranges::count_if(text, estchf);
    const auto points = std::ranges::count(text, '.');
    return digits > 0 && digits + points == std::ssize(text) &&
           points <= (kind == NumberKind::real ? 1 : 0);
}

}  // namespace

std::string majch(std::string_view text) {
    std::string upper(text);
    std::ranges::transform(upper, upper.begin(), majcar);
    return upper;
}

std::string decalg(std::string_view text, std::size_t first, int count) {
    std::string rest(text);
    if (count > 0 && first < rest.size()) rest.erase(first, count);
    return rest;
}

std::string supbl(std::string_view text) {
    constexpr std::size_t longest = 200;
    std::string kept(text);
    std::erase_if(kept, platform::is_blank);
    return kept.substr(0, longest);
}

bool estnum(std::string_view text, NumberKind kind) {
    constexpr std::size_t characters_examined = 80;
    const std::string_view number = unpadded(supbld(text.substr(0, characters_examined)));
    const std::size_t letter = number.find_first_of("DEde");
    if (!is_mantissa(unsigned_part(number.substr(0, letter)), kind)) return false;
    if (letter == std::string_view::npos) return true;
    return kind == NumberKind::real &&
           std::ranges::all_of(unsigned_part(number.substr(letter + 1)), estchf);
}

int nbchif(std::int64_t value) {
    constexpr int widest = 9;
    return std::min(static_cast<int>(std::to_string(value).size()), widest);
}

std::string entch(int value) {
    constexpr std::size_t widest = 10;
    const std::string real = reech(static_cast<float>(value), 0);
    return real.substr(0, std::min(real.find('.'), widest));
}

std::string reech(float value, int decimals) {
    constexpr std::size_t width = 30;
    return std::string(platform::trim(foundation::os_format_real(value, decimals, width).text));
}

std::int32_t hexent(std::string_view text) {
    std::uint32_t value = 0;
    for (const unsigned char c : majch(unpadded(text))) {
        value = value * 16 + (c >= 'A' && c <= 'F' ? c - 'A' + 10 : c - '0');
    }
    return static_cast<std::int32_t>(value);
}

std::vector<std::string_view> decmot(std::string_view text, std::size_t max_words,
                                     std::size_t word_length) {
    std::vector<std::string_view> words;
    text = platform::trim_left(text);
    while (!text.empty() && words.size() < max_words) {
        const std::size_t length = std::ranges::find_if(text, platform::is_blank) - text.begin();
        words.push_back(text.substr(0, std::min(length, word_length)));
        text = platform::trim_left(text.substr(length));
    }
    return words;
}

std::string nomout(int toolpath, std::string_view extension) {
    return foundation::crenom_path(toolpath, unpadded(extension));
}

std::string txtout(int toolpath, std::string_view variant_separator) {
    using platform::field_i;
    constexpr int variant_step = 10000;
    if (toolpath <= variant_step) return supbl(platform::layout(field_i(toolpath, 5)));
    return supbl(platform::layout(field_i(toolpath % variant_step, 3),
                                  platform::field_a(variant_separator, 2),
                                  field_i(toolpath / variant_step, 2)));
}

}  // namespace fravel::support
