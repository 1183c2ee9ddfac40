/*
 * Cuts number fields out of text and refuses counts that cannot be true before a caller relies on
 * them. The grid check ends in the plain count check, which begins with the lower bound.
 */
#include "programs/cadconv/files/cad_input.hpp"

#include <algorithm>

#include "platform/io/text.hpp"

namespace fravel::cadconv {

// The width must be at least 1, since the search starts at the field's last character. With width
// 3, the integer text "12345 7" gives "12345"; a blank in the third place leaves the field at 3.
std::string_view leading_field(std::string_view text, std::size_t width, support::NumberKind kind) {
    const std::string_view of_a_number =
        kind == support::NumberKind::real ? "0123456789+-.EeDd" : "0123456789";
    return text.substr(0, std::max(width, text.find_first_not_of(of_a_number, width - 1)));
}

void require_at_least(const platform::TextReader& input, std::int64_t count, int least) {
    if (count < least) input.fail(platform::format_text("a count of %d or more", least));
}

void check_count(const platform::TextReader& input, std::int64_t count, int least) {
    require_at_least(input, count, least);
    // The first item may stand on the line of the count itself.
    if (count - 1 > input.bytes_left()) input.fail("a count that the file can hold");
}

void check_grid(const platform::TextReader& input, int nu, int nv) {
    // Both counts are tested before they are multiplied, because two negative ones would give a
    // positive product. The product is formed in 64 bits, where two ints cannot overflow.
    require_at_least(input, std::min(nu, nv), 1);
    check_count(input, std::int64_t{nu} * nv);
}

void skip_lines(platform::TextReader& input, int count) {
    for (int i = 0; i < count; ++i) input.require_line("the rest of the record");
}

}  // namespace fravel::cadconv
