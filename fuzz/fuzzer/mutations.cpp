// Random bytes seldom get past a reader of numbers. Most changes made here keep a file readable
// and make its contents strange: another number, a line twice, lines of another input.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "fuzz/targets/input.hpp"
#include "platform/io/text.hpp"

extern "C" std::size_t LLVMFuzzerMutate(char* data, std::size_t size, std::size_t room);

namespace fravel::fuzz {
namespace {

/// Nothing, next to nothing, and either side of the limits of the formats and of the number types.
constexpr auto odd_values = std::to_array<double>(
    {0,     1e-45,  1e-30, 1e-9, 1e-6,  1e-5,       1e-4,       0.001, 0.01,  0.5,      1,
     2,     3,      29,    100,  442,   1000,       20000,      32768, 89999, 90000,    99998,
     99999, 999999, 1e6,   1e9,  1.7e7, 2147483647, 2147483648, 1e19,  3e38,  INFINITY, NAN});

// The same seed gives the same draws, so a change can be repeated. LLVMFuzzerMutate makes its own
// choices apart from it.
class Dice {
public:
    explicit Dice(unsigned seed) : engine_(seed) {}

    // Gives 0 to limit - 1, and 0 for a limit of 0 instead of dividing by it.
    std::size_t below(std::size_t limit) { return limit == 0 ? 0 : engine_() % limit; }
    bool one_in(std::size_t cases) { return below(cases) == 0; }

    // Needs at least one item, since an empty list would still be asked for item 0. The callers
    // test for that first.
    template <class Items>
    auto& among(Items& items) {
        return items[below(items.size())];
    }

private:
    std::mt19937 engine_;
};

struct Stretch {
    std::size_t start = 0;
    std::size_t length = 0;
};

// Moves the value by 1 or by a decimal step down to 1e-6, scales it by 1e-4 to 1e4, draws a whole
// number up to 41 or, in two cases of six, picks an odd value. A draw of 3 in the scaling case
// turns 40 into 4, or into -4 with the negative sign.
double other_value(double value, Dice& dice) {
    const double sign = dice.one_in(4) ? -1 : 1;
    switch (dice.below(6)) {
        case 0: return value + sign;
        case 1: return value + sign * std::pow(0.1, dice.below(7));
        case 2: return value * sign * std::pow(10, static_cast<double>(dice.below(9)) - 4);
        case 3: return sign * static_cast<double>(dice.below(42));
        default: return sign * dice.among(odd_values);
    }
}

// A stretch takes in every sign, point and e that follows, so 1.5e-3 is one number, and so is 1-2,
// of which strtod later reads just the 1.
std::vector<Stretch> numbers_in(const std::string& text) {
    std::vector<Stretch> numbers;
    for (std::size_t end = 0;;) {
        const std::size_t start = text.find_first_of("-0123456789", end);
        if (start == std::string::npos) return numbers;
        end = std::min(text.find_first_not_of("+-.0123456789e", start), text.size());
        numbers.push_back({start, end - start});
    }
}

void change_written_number(std::string& text, Dice& dice) {
    const std::vector<Stretch> numbers = numbers_in(text);
    if (numbers.empty()) return;
    const auto value_of = [&](Stretch number) { return std::strtod(&text[number.start], nullptr); };
    const Stretch number = dice.among(numbers);
    // One time in five the number takes the value of one drawn from the same file, perhaps its
    // own.
    const double value =
        dice.one_in(5) ? value_of(dice.among(numbers)) : other_value(value_of(number), dice);
    text.replace(number.start, number.length, platform::format_text("%.10g", value));
}

/// Files have their words at any alignment, so one is sought that holds a likely number already.
template <class Number>
void change_stored_number(std::string& bytes, Dice& dice) {
    constexpr int attempts = 200;
    // With fewer bytes the count of possible places below would be 0 or wrap round.
    if (bytes.size() < sizeof(Number)) return;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        char* const place = &bytes[dice.below(bytes.size() - sizeof(Number) + 1)];
        Number number{};
        std::memcpy(&number, place, sizeof number);
        const double size = std::abs(static_cast<double>(number));
        const double likely_limit = std::is_integral_v<Number> ? 256 : 1e5;
        // Negated so that NaN counts as unlikely. An unlikely place is still taken one time in 50;
        // if no attempt succeeds, the bytes stay as they are.
        if (!(size > 1e-3 && size < likely_limit) && !dice.one_in(attempts / 4)) continue;

        double value = other_value(number, dice);
        // A value that is NaN or too large has no defined conversion to an integer, so it becomes
        // INT32_MIN.
        if (std::is_integral_v<Number> && !(std::abs(value) <= INT32_MAX)) value = INT32_MIN;
        number = static_cast<Number>(value);
        std::memcpy(place, &number, sizeof number);
        return;
    }
}

std::size_t line_start(const std::string& text, std::size_t position) {
    // At position 0, position - 1 would wrap and search the whole text. When no line end comes
    // before, npos + 1 is 0, the start of the text.
    return position == 0 ? 0 : text.rfind('\n', position - 1) + 1;
}

Stretch some_lines(const std::string& text, Dice& dice) {
    const std::size_t start = line_start(text, dice.below(text.size()));
    std::size_t end = start;
    for (std::size_t count = 1 + dice.below(dice.one_in(2) ? 2 : 30); count > 0; --count) {
        // Stays at the end of the text when the lines run out. For an empty text size() - 1 wraps
        // to npos and the + 1 brings end back to 0.
        end = std::min(text.find('\n', end), text.size() - 1) + 1;
    }
    return {start, end - start};
}

void insert_lines(std::string& text, const std::string& source, Dice& dice) {
    const Stretch lines = some_lines(source, dice);
    // A copy, since source may be the very text that grows below.
    const std::string copy = source.substr(lines.start, lines.length);
    const std::size_t place = dice.one_in(2) ? lines.start : dice.below(text.size() + 1);
    for (std::size_t count = dice.one_in(8) ? dice.below(40) : 1; count > 0; --count) {
        // place may come from a longer source, hence the min.
        text.insert(line_start(text, std::min(place, text.size())), copy);
    }
}

void change_bytes(std::string& bytes) {
    constexpr std::size_t growth = 128;
    const std::size_t size = bytes.size();
    bytes.resize(size + growth);
    bytes.resize(LLVMFuzzerMutate(bytes.data(), size, bytes.size()));
}

// A quarter of the changes are blind. More than three zero bytes mark a file with stored numbers.
// In a text, three of four remaining changes alter a number, and the rest copy or erase lines in
// equal parts.
void change(std::string& bytes, Dice& dice) {
    if (dice.one_in(4)) return change_bytes(bytes);
    if (std::ranges::count(bytes, '\0') > 3) {
        return dice.one_in(3) ? change_stored_number<std::int32_t>(bytes, dice)
                              : change_stored_number<float>(bytes, dice);
    }
    if (!dice.one_in(4)) return change_written_number(bytes, dice);
    if (dice.one_in(2)) return insert_lines(bytes, bytes, dice);
    const Stretch lines = some_lines(bytes, dice);
    bytes.erase(lines.start, lines.length);
}

/// Mostly one of the larger files.
InputFile& some_file(Input& input, Dice& dice) {
    // The largest of one to six draws.
    InputFile* file = &dice.among(input);
    for (std::size_t draws = dice.below(6); draws > 0; --draws) {
        InputFile& other = dice.among(input);
        if (other.bytes.size() > file->bytes.size()) file = &other;
    }
    return *file;
}

std::size_t store(const Input& input, char* data, std::size_t room) {
    // copy stops at room, so an input that outgrew it loses its end.
    return pack(input).copy(data, room);
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(char* data, std::size_t size, std::size_t room,
                                               unsigned seed) {
    Input input = unpack({data, size});
    if (input.empty()) return LLVMFuzzerMutate(data, size, room);
    Dice dice(seed);
    change(some_file(input, dice).bytes, dice);
    return store(input, data, room);
}

/// Takes a file of the second input into the first, or some of its lines.
extern "C" std::size_t LLVMFuzzerCustomCrossOver(const char* first, std::size_t first_size,
                                                 const char* second, std::size_t second_size,
                                                 char* data, std::size_t room, unsigned seed) {
    Input input = unpack({first, first_size});
    const Input other = unpack({second, second_size});
    if (other.empty()) return 0;
    Dice dice(seed);
    const InputFile& given = dice.among(other);
    // A name is not added twice: the file that has it is replaced one time in three, and otherwise
    // gains lines.
    const auto own = std::ranges::find(input, given.name, &InputFile::name);
    if (own == input.end()) {
        input.push_back(given);
    } else if (dice.one_in(3)) {
        own->bytes = given.bytes;
    } else {
        insert_lines(own->bytes, given.bytes, dice);
    }
    return store(input, data, room);
}

}  // namespace fravel::fuzz
