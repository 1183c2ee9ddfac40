#include "foundation/names/expand.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "foundation/diagnostics/frverr.hpp"
#include "foundation/system/dirfuns.hpp"
#include "platform/io/text.hpp"
#include "platform/os/filesystem.hpp"

namespace fravel::foundation {
namespace {

using platform::format_text;
using platform::is_path_separator;
using platform::trim_right;

constexpr std::size_t npos = std::string_view::npos;
constexpr std::string_view signs = "$?";
constexpr char variable_sign = '$';

// Room alone does not bound the work: a value can refer to itself, or twice to the next of a long
// chain, and still add nothing to the result.
constexpr int deepest_nesting = 100;
// Nesting alone would not stop a chain of 30 variables that each name the next twice: it is only
// 30 deep but asks for about 2^30 lookups.
constexpr std::size_t most_references = 20'000;
// Counts values as they are fetched, before their own references are replaced.
constexpr std::size_t most_inserted_characters = 4 * list_size;

// The name is a view into the text being expanded, which must outlive it.
struct Reference {
    char sign;
    std::string_view name;
    std::size_t length;  ///< As written, with the sign and the brackets.
};

/// The reference at the start of the text; nothing when its bracket is never closed.
std::optional<Reference> leading_reference(std::string_view text) {
    // The text must not be empty and must start with a sign.
    const char sign = text.front();
    const std::string_view rest = text.substr(1);
    if (rest.starts_with('(') || rest.starts_with('{')) {
        const std::size_t close = rest.find(rest.front() == '(' ? ')' : '}');
        if (close == npos) return std::nullopt;
        // For "$(AB)c" the bracket closes at 3 in `rest`, so the name is the 2 characters "AB" and
        // the length is 5.
        return Reference{sign, rest.substr(1, close - 1), close + 2};
    }
    // Only the reference's own sign ends a bare name: "$A$B" is two references, but "$A?B" is one
    // to "A?B".
    const std::string_view ends = sign == variable_sign ? "$/\\ .,;{()}" : "?/\\ .,;{()}";
    const std::string_view name = rest.substr(0, rest.find_first_of(ends));
    // A lone sign gives an empty name of length 1, so the walk moves forward in any case.
    return Reference{sign, name, name.size() + 1};
}

std::string complaint(std::string_view source, std::string_view problem) {
    return format_text(" expchaine(%s) : %s !", quoted_in_message(source), problem);
}

WfError no_room_for_sign(char sign, std::string_view source) {
    report_warning(sign == variable_sign
                       ? format_text(" expchaine(%s...) : buffer too small !", source)
                       : complaint(source, "buffer too small"));
    return WF_TOOSMALL;
}

// Reports a variable only in the trace but a path list as a warning; the code is the same for
// both.
WfError no_room_for_value(char sign, std::string_view source) {
    if (sign == variable_sign) {
        report_trace(complaint(source, "buffer is too small"));
    } else {
        report_warning(complaint(source, "buffer too small"));
    }
    return WF_TOOSMALL;
}

/// One expansion, with all those nested in it.
class Expander {
public:
    explicit Expander(const Definitions& definitions) : definitions_(definitions) {}

    Result<std::string> expand(std::string_view source, std::size_t size, int depth);

    [[nodiscard]] bool met_undefined() const { return met_undefined_; }

private:
    Result<std::string> replacement(Reference reference, std::string_view source, std::size_t room,
                                    int depth);
    std::string value_of(Reference reference);
    [[nodiscard]] std::string stand_in_for(std::string_view name) const;

    const Definitions& definitions_;
    std::size_t references_ = 0;
    std::size_t inserted_characters_ = 0;
    bool met_undefined_ = false;
};

Result<std::string> Expander::expand(std::string_view source, std::size_t size, int depth) {
    source = trim_right(source);
    // The maximum keeps a size of 0 from wrapping round; sizes 0 and 1 both allow only an empty
    // result.
    const std::size_t longest = std::max<std::size_t>(size, 1) - 1;
    std::string result;
    for (std::string_view rest = source; !rest.empty();) {
        // Cannot wrap, because nothing longer than the room left is ever appended.
        const std::size_t room = longest - result.size();
        const std::string_view plain = rest.substr(0, rest.find_first_of(signs));
        if (!plain.empty()) {
            if (plain.size() > room) return WF_TOOSMALL;
            result += plain;
            rest.remove_prefix(plain.size());
        } else if (rest.size() > 1 && rest[1] == rest[0]) {
            if (room == 0) return no_room_for_sign(rest[0], source);
            // The sign goes straight to the result and is not examined again, so "$$A" gives "$A"
            // and no lookup.
            result += rest[0];
            rest.remove_prefix(2);
        } else if (const std::optional<Reference> reference = leading_reference(rest)) {
            const Result<std::string> value = replacement(*reference, source, room, depth);
            if (!value) return value.error();
            result += *value;
            // Skips the reference as written, whatever the length of its value.
            rest.remove_prefix(reference->length);
        } else {
            report_trace(complaint(source, "syntax error"));
            return WF_SYNTAX;
        }
    }
    // Trims again, since the last value inserted may itself end in blanks.
    result.resize(trim_right(result).size());
    return result;
}

Result<std::string> Expander::replacement(Reference reference, std::string_view source,
                                          std::size_t room, int depth) {
    std::string value = value_of(reference);
    // Counted before the checks, so a variable defined as itself is stopped by the nesting limit
    // at the latest and ends with `WF_TOOSMALL`.
    ++references_;
    inserted_characters_ += value.size();
    const bool runs_away = depth > deepest_nesting || references_ > most_references ||
                           inserted_characters_ > most_inserted_characters;
    // The value must fit before its references are replaced, even if they would make it shorter.
    if (value.size() > room || runs_away) return no_room_for_value(reference.sign, source);

    if (value.find_first_of(signs) == npos) return value;
    // The room serves as a size here, so with room for 10 a value containing references may expand
    // to 9 characters at most.
    return expand(value, room, depth + 1);
}

std::string Expander::value_of(Reference reference) {
    const bool is_variable = reference.sign == variable_sign;
    const Lookup& lookup = is_variable ? definitions_.variable : definitions_.path_list;
    if (std::optional<Definition> found = lookup(reference.name)) {
        report_trace(format_text("  - %s = '%s' %s", reference.name,
                                 quoted_in_message(found->value), found->origin));
        return std::move(found->value);
    }
    report_warning(format_text(
        is_variable ? "Undefined variable : '$%s'" : "Undefined path : '?%s'", reference.name));
    met_undefined_ = true;
    return stand_in_for(reference.name);
}

std::string Expander::stand_in_for(std::string_view name) const {
    const std::optional<Definition> null = definitions_.variable("FRVNULL");
    std::string pattern = null ? null->value : "Undefined_$";
    const std::size_t place = pattern.find(variable_sign);
    // Only the first "$" takes the name, so FOO gives "Undefined_FOO" by default. A pattern
    // without the sign is used unchanged.
    if (place != npos) pattern.replace(place, 1, name);
    return pattern;
}

}  // namespace

Expansion expand(std::string_view text, std::size_t size, const Definitions& definitions) {
    Expander expander(definitions);
    Result<std::string> result = expander.expand(text, size, 0);
    // What was expanded before the error is dropped.
    if (!result) return {std::string(trim_right(text)), result.error()};
    return {std::move(*result), expander.met_undefined() ? WF_UNDEFVAR : WF_OK};
}

Expansion expand_path(std::string_view text, std::size_t size, const Definitions& definitions) {
    Expansion path = expand(text, size, definitions);
    // After an error the text is the source and stays unfolded.
    if (path.is_expanded()) path.text = folded_path(path.text);
    return path;
}

std::string folded_path(std::string_view path) {
    // Checks the range, so the look-ahead by two below may pass the end of the path.
    const auto separator_at = [path](std::size_t i) {
        return i < path.size() && is_path_separator(path[i]);
    };
    std::string result;
    std::size_t i = 0;
    // Where a pair opens a share, what follows it stays too: "\\\\.\\" names a device there.
    if (const std::size_t lead = leading_separators(path); lead > 1) {
        result.assign(lead, platform::path_separator);
        i = std::min(path.find_first_not_of("/\\"), path.size());
    }
    // In "a/././b" the first separator is written once, the inner loop steps from 1 to 3, 5 and 6,
    // and "b" follows: "a/b". A final "/." and any ".." remain, as no separator follows directly
    // after the single dot.
    while (i < path.size()) {
        if (!separator_at(i)) {
            result += path[i++];
            continue;
        }
        // A "/." that another separator follows goes with the separator before it, so that the
        // separator after it can take the next one in turn.
        result += platform::path_separator;
        while (separator_at(i)) i += separator_at(i + 2) && path[i + 1] == '.' ? 2 : 1;
    }
    return result;
}

std::string quoted_in_message(std::string_view text) {
    constexpr std::size_t longest_unmarked = 80;
    return std::string(text) + (text.size() > longest_unmarked ? "..." : "");
}

}  // namespace fravel::foundation
