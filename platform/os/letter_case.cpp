#include "platform/os/letter_case.hpp"

#include <algorithm>
#include <array>

namespace fravel::platform {
namespace {

/// Small letters of the Latin script from `first` to `last`, every `step`th code point, each with
/// its capital `to_capital` code points on. Only letters that are each other's simple case mapping
/// pair up, as in the file names of Windows: "ı" and "ſ" have a capital whose small letter is
/// another, "ß" has no capital of one code point, and the title case "ǅ" is neither: each stays
/// apart. Drawn from the Unicode character data.
struct SmallLetters {
    char32_t first;
    char32_t last;
    std::int32_t to_capital;
    std::uint8_t step;
};

// clang-format off
constexpr std::array<SmallLetters, 100> latin_small_letters = {{
    {0x00E0, 0x00F6, -32, 1},
    {0x00F8, 0x00FE, -32, 1},
    {0x00FF, 0x00FF, 121, 1},
    {0x0101, 0x012F, -1, 2},
    {0x0133, 0x0137, -1, 2},
    {0x013A, 0x0148, -1, 2},
    {0x014B, 0x0177, -1, 2},
    {0x017A, 0x017E, -1, 2},
    {0x0180, 0x0180, 195, 1},
    {0x0183, 0x0185, -1, 2},
    {0x0188, 0x0188, -1, 1},
    {0x018C, 0x018C, -1, 1},
    {0x0192, 0x0192, -1, 1},
    {0x0195, 0x0195, 97, 1},
    {0x0199, 0x0199, -1, 1},
    {0x019A, 0x019A, 163, 1},
    {0x019E, 0x019E, 130, 1},
    {0x01A1, 0x01A5, -1, 2},
    {0x01A8, 0x01A8, -1, 1},
    {0x01AD, 0x01AD, -1, 1},
    {0x01B0, 0x01B0, -1, 1},
    {0x01B4, 0x01B6, -1, 2},
    {0x01B9, 0x01B9, -1, 1},
    {0x01BD, 0x01BD, -1, 1},
    {0x01BF, 0x01BF, 56, 1},
    {0x01C6, 0x01C6, -2, 1},
    {0x01C9, 0x01C9, -2, 1},
    {0x01CC, 0x01CC, -2, 1},
    {0x01CE, 0x01DC, -1, 2},
    {0x01DD, 0x01DD, -79, 1},
    {0x01DF, 0x01EF, -1, 2},
    {0x01F3, 0x01F3, -2, 1},
    {0x01F5, 0x01F5, -1, 1},
    {0x01F9, 0x021F, -1, 2},
    {0x0223, 0x0233, -1, 2},
    {0x023C, 0x023C, -1, 1},
    {0x023F, 0x0240, 10815, 1},
    {0x0242, 0x0242, -1, 1},
    {0x0247, 0x024F, -1, 2},
    {0x0250, 0x0250, 10783, 1},
    {0x0251, 0x0251, 10780, 1},
    {0x0252, 0x0252, 10782, 1},
    {0x0253, 0x0253, -210, 1},
    {0x0254, 0x0254, -206, 1},
    {0x0256, 0x0257, -205, 1},
    {0x0259, 0x0259, -202, 1},
    {0x025B, 0x025B, -203, 1},
    {0x025C, 0x025C, 42319, 1},
    {0x0260, 0x0260, -205, 1},
    {0x0261, 0x0261, 42315, 1},
    {0x0263, 0x0263, -207, 1},
    {0x0265, 0x0265, 42280, 1},
    {0x0266, 0x0266, 42308, 1},
    {0x0268, 0x0268, -209, 1},
    {0x0269, 0x0269, -211, 1},
    {0x026A, 0x026A, 42308, 1},
    {0x026B, 0x026B, 10743, 1},
    {0x026C, 0x026C, 42305, 1},
    {0x026F, 0x026F, -211, 1},
    {0x0271, 0x0271, 10749, 1},
    {0x0272, 0x0272, -213, 1},
    {0x0275, 0x0275, -214, 1},
    {0x027D, 0x027D, 10727, 1},
    {0x0280, 0x0280, -218, 1},
    {0x0282, 0x0282, 42307, 1},
    {0x0283, 0x0283, -218, 1},
    {0x0287, 0x0287, 42282, 1},
    {0x0288, 0x0288, -218, 1},
    {0x0289, 0x0289, -69, 1},
    {0x028A, 0x028B, -217, 1},
    {0x028C, 0x028C, -71, 1},
    {0x0292, 0x0292, -219, 1},
    {0x029D, 0x029D, 42261, 1},
    {0x029E, 0x029E, 42258, 1},
    {0x1D79, 0x1D79, 35332, 1},
    {0x1D7D, 0x1D7D, 3814, 1},
    {0x1D8E, 0x1D8E, 35384, 1},
    {0x1E01, 0x1E95, -1, 2},
    {0x1EA1, 0x1EFF, -1, 2},
    {0x2C61, 0x2C61, -1, 1},
    {0x2C65, 0x2C65, -10795, 1},
    {0x2C66, 0x2C66, -10792, 1},
    {0x2C68, 0x2C6C, -1, 2},
    {0x2C73, 0x2C73, -1, 1},
    {0x2C76, 0x2C76, -1, 1},
    {0xA723, 0xA72F, -1, 2},
    {0xA733, 0xA76F, -1, 2},
    {0xA77A, 0xA77C, -1, 2},
    {0xA77F, 0xA787, -1, 2},
    {0xA78C, 0xA78C, -1, 1},
    {0xA791, 0xA793, -1, 2},
    {0xA794, 0xA794, 48, 1},
    {0xA797, 0xA7A9, -1, 2},
    {0xA7B5, 0xA7C3, -1, 2},
    {0xA7C8, 0xA7CA, -1, 2},
    {0xA7D1, 0xA7D1, -1, 1},
    {0xA7D7, 0xA7D9, -1, 2},
    {0xA7F6, 0xA7F6, -1, 1},
    {0xAB53, 0xAB53, -928, 1},
    {0xFF41, 0xFF5A, -32, 1},
}};
// clang-format on

// `name_capital` finds a letter's run by a binary search: the runs stand in order, apart.
static_assert(std::ranges::is_sorted(latin_small_letters, {}, &SmallLetters::first));
static_assert(std::ranges::adjacent_find(latin_small_letters,
                                         [](const auto& run, const auto& next) {
                                             return run.first > run.last || next.first <= run.last;
                                         }) == latin_small_letters.end());

/// Past the last code point: a byte that begins no character is this plus the byte, which no
/// letter folds to.
constexpr std::uint32_t lone_byte = 0x110000;

}  // namespace

NameCharacter first_character(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    const std::size_t length = lead < 0xC2   ? 1
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF5 ? 4
                                             : 1;
    std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    bool whole = length <= text.size();
    for (std::size_t i = 1; whole && i < length; ++i) {
        whole = (byte(i) & 0xC0) == 0x80;
        code = code << 6 | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and what lies beyond the last code point are no characters.
    constexpr std::array<std::uint32_t, 5> least = {0, 0, 0x80, 0x800, 0x10000};
    whole = whole && code >= least[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    if (length == 1 || !whole) return {lead < 0x80 ? lead : lone_byte + lead, 1};
    return {code, length};
}

std::uint32_t name_capital(std::uint32_t unit) {
    if (unit < 0x80) return unit >= 'a' && unit <= 'z' ? unit - 'a' + 'A' : unit;
    const auto run = std::ranges::upper_bound(latin_small_letters, unit, {}, &SmallLetters::first);
    if (run == latin_small_letters.begin()) return unit;
    const SmallLetters& letters = *std::prev(run);
    if (unit > letters.last || (unit - letters.first) % letters.step != 0) return unit;
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(unit) + letters.to_capital);
}

bool same_name_in_any_case(std::string_view a, std::string_view b) {
    while (!a.empty() && !b.empty()) {
        const NameCharacter first = first_character(a);
        const NameCharacter second = first_character(b);
        if (name_capital(first.unit) != name_capital(second.unit)) return false;
        a.remove_prefix(first.length);
        b.remove_prefix(second.length);
    }
    return a.empty() && b.empty();
}

}  // namespace fravel::platform
