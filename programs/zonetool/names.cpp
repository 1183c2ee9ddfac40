#include "programs/zonetool/names.hpp"

#include <array>

#include "foundation/diagnostics/frverr.hpp"
#include "foundation/names/environ.hpp"
#include "foundation/names/forfile.hpp"
#include "platform/io/text.hpp"
#include "platform/os/console.hpp"
#include "platform/os/process.hpp"

namespace fravel::zonetool {
namespace {

using foundation::Assignment;
using foundation::LetterCase;
using platform::console_line;
using platform::format_text;

/// Which variables env shows, and how.
struct Query {
    std::string_view pattern;
    bool matches_values;
    LetterCase letters;
    bool shows_origins;
};

/// Where a listed variable's value comes from.
using Origin = std::optional<std::string> (*)(std::string_view name);

/// One of the two lists of env, while it is printed.
struct Listing {
    const Query& query;
    Origin origin;
    int count = 0;
};

/// Whether the variable's name, or its value if the query says so, matches the pattern.
bool env_match(const Query& query, Assignment variable) {
    const std::string_view text = query.matches_values ? variable.value : variable.name;
    return foundation::dir_match(query.pattern, text, query.letters);
}

/// Prints the line of one variable.
void env_print(const Listing& listing, Assignment variable) {
    std::string line = format_text("%s = %s", variable.name, variable.value);
    if (listing.query.shows_origins) {
        line += format_text("  (%s)", listing.origin(variable.name).value_or(""));
    }
    console_line(line);
}

/// Prints and counts a variable that matches; 0, so that an enumeration goes on.
int env_print_entry(Assignment variable, Listing& listing) {
    if (env_match(listing.query, variable)) {
        env_print(listing, variable);
        ++listing.count;
    }
    return 0;
}

/// A lookup by the name would answer for another value where there is one: that of TMP is derived.
std::optional<std::string> from_the_process(std::string_view /*name*/) {
    return "from environment";
}

void list_process_variables(Listing& listing) {
    constexpr std::size_t longest_entry = 799;
    for (const std::string_view entry : platform::environment_entries()) {
        const auto variable = foundation::env_split_assign(entry.substr(0, longest_entry));
        if (variable) env_print_entry(*variable, listing);
    }
}

void list_configured_variables(Listing& listing) {
    foundation::env_each_var(
        [&](Assignment variable) { return env_print_entry(variable, listing); });
}

void print_listing(std::string_view heading, const Query& query, void (*list)(Listing&),
                   Origin origin) {
    console_line(heading);
    console_line("-------------------");
    Listing listing{query, origin};
    list(listing);
    if (listing.count == 0) console_line("<none>");
}

bool is_one_word_shorter_than(const Words& words, std::size_t size) {
    return words.size() == 1 && words.front().size() < size;
}

}  // namespace

int frvenv(const Invocation& call) {
    const OptionsAndOperands given = split_options(call.words);
    if (given.operands.size() > 1) {
        return fail_with_warning(format_text("usage : %s [-sviwea] <variable>", call.utility));
    }
    const Query query{
        .pattern = given.operands.empty() ? std::string_view("*") : given.operands.front(),
        .matches_values = given.has_option('c'),
        .letters = given.has_option('i') ? LetterCase::ignored : LetterCase::significant,
        .shows_origins = call.verbose};

    if (!given.has_option('w')) {
        print_listing("System environment:", query, list_process_variables, from_the_process);
    }
    if (!given.has_option('e')) {
        print_listing("Fravel environment:", query, list_configured_variables,
                      foundation::env_entry_origin);
    }
    return 0;
}

int frvecho(const Invocation& call) {
    constexpr std::size_t text_size = 256;
    if (!is_one_word_shorter_than(call.words, text_size)) {
        return fail_with_warning(format_text("usage : %s [-sv] <variable_string>", call.utility));
    }
    const foundation::Expansion expanded =
        foundation::expchaine_path(call.words.front(), text_size);
    console_line(expanded.text);
    return expanded.code == WF_OK ? 0 : failure;
}

int frvwhich(const Invocation& call) {
    std::array<char, 128> file{};
    if (!is_one_word_shorter_than(call.words, file.size())) {
        foundation::err_warning(format_text("%s : look for a Fravel file.", call.utility));
        return fail_with_warning(format_text("usage : %s [-sv] <filename>", call.utility));
    }
    const std::string& name = call.words.front();
    if (const WfError error = foundation::ff_resolve_f(name, file); error != WF_OK) {
        foundation::err_warning(format_text("%s %s : error #%d", call.utility, name, error));
        console_line("No_such_file");
        return failure;
    }
    console_line(platform::trim_right({file.data(), file.size()}));
    return 0;
}

int frvdir(const Invocation& call) {
    if (call.words.size() != 1) {
        return fail_with_warning(
            format_text("usage : %s [-sv] <directory/selector>", call.utility));
    }
    Result<foundation::DirHandle> listing = foundation::ff_dir_open(call.words.front());
    if (!listing) return failure;
    if (foundation::ff_dir_count(*listing).value_or(0) == 0) {
        console_line("No such file");
        return failure;
    }
    while (const Result<std::string> name = foundation::ff_dir_next(*listing)) {
        console_line(platform::trim_right(*name));
    }
    return 0;
}

}  // namespace fravel::zonetool
