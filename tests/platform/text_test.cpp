/*
 * Checks how numbers and texts are laid out in fields, read from fields and lists, and filled into
 * patterns. Tables pair an input with its expected result, while the C library serves as the
 * reference for rounding and for reals at the limits of their type. The list and scanner tests
 * share one helper for that reference, which yields nothing on overflow, as the readers must.
 * Random values come from a fixed seed, so a failure can be repeated.
 */
#include "platform/io/text.hpp"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <type_traits>

#include <gmock/gmock.h>

#include "platform/io/layout.hpp"
#include "platform/io/list_directed.hpp"
#include "platform/io/scanner.hpp"

namespace fravel::platform {
namespace {

TEST(Layout, FieldsLookAsTheirDescriptorsDefine) {
    // A number too wide for its field fills it with asterisks: 1000 in three columns and -10 in
    // two give five. Where the width is short, the zero before the point goes first, as in ".125".
    // Exact ties go to the even digit, so 0.125 becomes 0.12 and 0.375 becomes 0.38. Rounding can
    // add a digit: 99.9996 becomes 100.000, seven characters for six columns. An exponent of three
    // digits takes the place of its letter, as in "0.100+121".
    const std::pair<std::string, std::string_view> cases[] = {
        {layout(field_i(-42, 5), field_i(0, 2), field_i(7, 4, 3)), "  -42 0 007"},
        {layout(field_i(1000, 3), field_i(-10, 2)), "*****"},
        {layout(field_f(3.14159, 8, 3), field_f(-0.5, 7, 2)), "   3.142  -0.50"},
        {layout(field_f(0.125, 4, 3), field_f(-0.125, 5, 3)), ".125-.125"},
        {layout(field_f(0.125, 5, 2), field_f(0.375, 5, 2)), " 0.12 0.38"},
        {layout(field_f(2.5, 4, 0), field_f(0.2, 3, 0), field_f(0.2, 1, 0)), "  2. 0.*"},
        {layout(field_f(9.9996, 6, 3), field_f(99.9996, 6, 3)), "10.000******"},
        {layout(field_f(-0.0001, 7, 3)), " -0.000"},
        {layout(field_f(1e15, 19, 1)), " 1000000000000000.0"},
        {layout(field_e(1234.56, 12, 4), field_e(-0.00099996, 11, 4)), "  0.1235E+04-0.1000E-02"},
        {layout(field_e(0, 10, 3), field_e(1e120, 10, 3)), " 0.000E+00 0.100+121"},
        {layout(field_e(-5, 9, 3), field_e(5, 7, 3)), "-.500E+01*******"},
        {layout(field_a("abcdef", 4), field_a("ab", 4), padded("ab", 4), "|"), "abcd  abab  |"},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(line, expected);
}

TEST(Layout, FixedFieldsRoundAsTheCLibraryDoes) {
    std::mt19937 random(1);
    for (int i = 0; i < 100'000; ++i) {
        // Multiples of a power of two fall on and next to the halves that rounding decides.
        const double tie = std::ldexp(static_cast<int>(random() % 200'001) - 100'000, -(i % 13));
        const double value = i % 3 == 0 ? tie : i % 3 == 1 ? tie / 1000 : tie * 1234.567;
        const int decimals = 1 + i % 11;
        // The largest value is near 123,456,700, so with 11 decimals, point and sign it takes 22
        // characters. The width of 30 always holds, and 64 bytes are enough.
        char expected[64];
        std::snprintf(expected, sizeof expected, "%30.*f", decimals, value);
        ASSERT_EQ(layout(field_f(value, 30, decimals)), expected);
    }
}

TEST(Layout, ValuesToBeReadBackStayApart) {
    EXPECT_EQ(layout_apart(field_f(1, 6, 2), field_i(-3, 4)), "  1.00  -3");
    // Both values fill their six columns, so a blank is put between them.
    EXPECT_EQ(layout_apart(field_f(100, 6, 2), field_f(-10, 6, 2)), "100.00 -10.00");
    // Unlike a plain field, a value too wide for its columns is written in full instead of as
    // asterisks.
    EXPECT_EQ(layout_apart(field_i(1, 3), field_i(12345, 3), field_f(1e4, 6, 2)),
              "  1 12345 10000.00");
}

TEST(Layout, FieldsAreReadWithoutTheirBlanks) {
    // Blanks within the field are dropped as well, so the digits join to 12. A field of blanks
    // alone is zero.
    EXPECT_EQ(read_i(" 1 2 "), 12);
    EXPECT_EQ(read_i("   "), 0);
    EXPECT_EQ(read_i("1.0"), std::nullopt);
    EXPECT_EQ(read_f("  1.5 ", 3), 1.5);
    // Without a point, the last digits count as decimals: -125 with 4 decimals is -125 / 10000. A
    // point in the text, as in the line before, overrides that count.
    EXPECT_EQ(read_f(" -125", 4), -0.0125);
    // The implied point comes first and the exponent after it: 123.45 times 10.
    EXPECT_EQ(read_f("12345E1", 2), 1234.5);
    // Columns beyond the end of the line read as blanks, hence zero.
    EXPECT_EQ(read_f(columns("1.0", 10, 10), 3), 0.0);
    EXPECT_EQ(read_f("*****", 2), std::nullopt);
}

TEST(ListDirected, ReadsEveryFormOfAList) {
    // A value that no case reads, so a 9 left in the result shows an item that the list skipped.
    constexpr float kept = 9;
    // A comma with blanks around it is one separator, and two commas enclose an empty item that
    // leaves its variable alone. "2*4" gives 4 twice, "2*" skips two items, and a slash ends the
    // list. Repeats beyond the last variable are dropped, as in "5*1D0". An exponent may lack its
    // letter: "1.5+2" is 150. Values too small for the type become zero without an error.
    const std::pair<std::string_view, std::array<float, 3>> cases[] = {
        {"1 2\t3 ignored", {1, 2, 3}},
        {" 1 , 2,3", {1, 2, 3}},
        {"+1.5 -.5 5.", {1.5, -0.5, 5}},
        {"1E2 1d-1 1.5+2", {100, 0.1F, 150}},
        {"2*4 5", {4, 4, 5}},
        {"5*1D0", {1, 1, 1}},
        {"1,,3", {1, kept, 3}},
        {",2 3", {kept, 2, 3}},
        {"2* 3", {kept, kept, 3}},
        {"1/ 2 3", {1, kept, kept}},
        {"1e-60 1d-9999 3.4e38", {0, 0, 3.4e38F}},
    };
    for (const auto& [line, expected] : cases) {
        std::array<float, 3> values = {kept, kept, kept};
        EXPECT_EQ(read_list(line, std::span(values)), ReadStatus::ok) << line;
        EXPECT_EQ(values, expected) << line;
    }

    std::string plain;
    std::string quoted;
    int count = 0;
    // Within quotes, a doubled quote stands for one, and commas, blanks and slashes are plain
    // text.
    EXPECT_EQ(read_list("abc 'it''s, a/b' +7", plain, quoted, count), ReadStatus::ok);
    EXPECT_EQ(plain + quoted, "abcit's, a/b");
    EXPECT_EQ(count, 7);
}

TEST(ListDirected, RefusesWhatIsNoValueOfTheType) {
    float real = 0;
    // Besides malformed words, these are names of non-finite values, numbers beyond the range of a
    // float, a repeat count of zero and one too large for an int.
    for (const char* line : {"nan", "-inf", "+Infinity", "1e39", "1d9999", "1.2.3", "1e", ".", "-",
                             "0x10", "1.0-2.0", "0*1", "*", "--1", "99999999999*1"}) {
        EXPECT_EQ(read_list(line, real), ReadStatus::error) << line;
    }
    int integer = 0;
    // An integer takes neither point nor exponent, and 2147483648 is one more than a 32-bit int
    // holds.
    for (const char* line : {"1.0", "1e2", "2147483648", "+-1", "12a"}) {
        EXPECT_EQ(read_list(line, integer), ReadStatus::error) << line;
    }
    // The line ends before the second variable gets a value, which is reported apart from a
    // malformed word.
    EXPECT_EQ(read_list("1 ", integer, real), ReadStatus::end_of_file);
}

/// The C library's reading of a word, or nothing where it overflows. It knows neither a D exponent
/// nor one without its letter: those are spelt with an E for it.
template <class Real>
std::optional<Real> c_library_reading(std::string word) {
    for (char& c : word) c = c == 'D' || c == 'd' ? 'E' : c;
    // The search starts at the second character, so a leading sign is not taken for that of an
    // exponent: "-1.5+2" becomes "-1.5E+2".
    const auto sign = word.find_first_of("+-", 1);
    if (sign != std::string::npos && word.find_first_of("Ee") == std::string::npos) {
        word.insert(sign, "E");
    }
    Real value = 0;
    // A float is read by strtof directly, because reading a double and narrowing it would round
    // twice.
    if constexpr (std::is_same_v<Real, float>) {
        value = std::strtof(word.c_str(), nullptr);
    } else {
        value = std::strtod(word.c_str(), nullptr);
    }
    // Overflow gives an infinity and so no value, while underflow stays a valid zero or denormal.
    if (std::isinf(value)) return std::nullopt;
    return value;
}

TEST(ListDirected, RealsAtTheLimitsOfTheirTypeReadAsTheCLibraryReadsThem) {
    const auto zeros = [](int count) { return std::string(count, '0'); };
    // Mantissa and exponent must be weighed together. In "0." with 329 zeros and "1E+330" the
    // digits alone are too small for a double, yet the value is 1. A 1 with 310 zeros and "E-1" is
    // still 10 to the 309th, beyond the last double.
    const std::string limits[] = {
        // Denormals, the smallest and half of it, and just over that half.
        "4.9406564584124654E-324", "-4.9406564584124654e-324", "2.4703282292062327e-324",
        "2.4703282292062328e-324", "1e-320", "1d-323", "1e-324", "3e-324",
        "2.2250738585072009e-308", "1.4e-45", "7e-46", "7.1e-46", "1e-46", "1.17549421e-38",
        // The last finite values and just past them.
        "1.7976931348623157e308", "1.7976931348623158e308", "-1.7976931348623159e308",
        "1.797693134862315807e308", "1e309", "3.4028235e38", "3.40282357e38", "-3.4028236e38",
        "1e39",
        // Long mantissas, with exponents that make up for them or go past either end, and
        // exponents too long for any number.
        "0." + zeros(330) + "1", "-." + zeros(330) + "1", "1" + zeros(310) + "E-1",
        "1" + zeros(310) + ".", "0." + zeros(329) + "1E+330", "1" + zeros(329) + "E-330",
        "1" + zeros(329) + "-330", "0." + zeros(6000) + "1", "1" + zeros(5000) + "E-1",
        "0." + zeros(6000) + "1E+6001", "1e99999999999999999999", "-1d-99999999999999999999",
        "+0e99999999999999999999", "0." + zeros(400)};
    for (const std::string& word : limits) {
        // Words of 40 characters or more are cut to their first and last 12, since some have
        // thousands of digits.
        const std::string shown =
            word.size() < 40 ? word : word.substr(0, 12) + "..." + word.substr(word.size() - 12);
        EXPECT_EQ(parse_number<double>(word), c_library_reading<double>(word)) << shown;
        EXPECT_EQ(parse_number<float>(word), c_library_reading<float>(word)) << shown;
    }
    float read = 0;
    // The second value, 10 to the power -331, underflows to zero and is still accepted, whereas
    // the overflow in the next line is an error.
    EXPECT_EQ(read_list("1 0." + zeros(330) + "1", read, read), ReadStatus::ok);
    EXPECT_EQ(read_list("1" + zeros(310) + "E-1", read), ReadStatus::error);
}

TEST(Scanner, ReadsRealsAtTheLimitsOfTheirTypeAsTheCLibraryDoes) {
    const std::string limits[] = {"1e-400",
                                  "-1e-400",
                                  "2.4703282292062327e-324",
                                  "4.9406564584124654E-324",
                                  "1e-320",
                                  "0." + std::string(400, '0') + "1",
                                  "1e309",
                                  "-1.7976931348623159e308",
                                  "1e99999999999999999999"};
    for (const std::string& word : limits) {
        const std::string text = word + " 7";
        Scanner line(text);
        const std::optional<double> read = line.real();
        EXPECT_EQ(read, c_library_reading<double>(word)) << word.substr(0, 30);
        // After a real that underflows, the 7 behind it is still read. After one that overflows,
        // the integer comes back empty too.
        EXPECT_EQ(line.integer(), read ? std::optional(7) : std::nullopt) << word.substr(0, 30);
    }
}

TEST(ListDirected, WrittenRealsReadBackExactly) {
    // The line begins with a blank, neighbouring texts join without one, a whole real keeps its
    // ".0", and a vector is written item by item.
    EXPECT_EQ(list_line("a", "b", 12, 0.1F, -3.0, "c", std::vector{1, 2}), " ab 12 0.1 -3.0 c 1 2");

    std::mt19937 random(1);
    for (int i = 0; i < 20'000; ++i) {
        // The generator yields full 32-bit patterns, so denormals and extreme exponents come up
        // too. Patterns that are infinite or not a number are skipped.
        const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(value)) continue;
        float read = 0;
        ASSERT_EQ(read_list(list_line(value), read), ReadStatus::ok) << value;
        // Exact equality is meant: the written digits must suffice to find the same float again.
        ASSERT_EQ(read, value);
    }
}

TEST(FormatText, FillsPatternsAndRefusesWrongValues) {
    // The view covers just the first two of four letters, so its length must be respected. The "*"
    // takes its width, 3, from the values.
    EXPECT_EQ(format_text("%s|%-4s|%*s|%03d%c|%lu|%08X|%.2f%%", std::string_view("abcd", 2), "x", 3,
                          std::string("y"), 5, 'R', std::size_t{7}, 255, 1.5F),
              "ab|x   |  y|005R|7|000000FF|1.50%");
    EXPECT_THROW((void)format_text("%d", "text"), std::logic_error);
    // Two patterns with one value: a missing value is refused just as one of the wrong type is.
    EXPECT_THROW((void)format_text("%d %d", 1), std::logic_error);
}

}  // namespace
}  // namespace fravel::platform
