/*
 * Checks the message tables: reading sections and entries from text, choosing lines by conditions,
 * laying one file over another, changing entries from the program and storing them again. A test
 * writes its text into the scratch directory, loads it as file f and may lay a second file g over
 * the same table. Values are put together only when asked for, while the table keeps the text and
 * origin of their definitions, which is what allows storing to tell the contents of the file from
 * later changes.
 */
#include "foundation/names/messages.hpp"

#include <gtest/gtest.h>

#include "tests/foundation/reports.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::foundation {
namespace {

using Texts = std::vector<std::string>;

// The only variable known to the conditions is X, with the value "a b"; any other name is
// undefined.
std::optional<Definition> only_x(std::string_view name) {
    if (name != "X") return std::nullopt;
    return Definition{"a b", ""};
}

std::string repeated(std::string_view text, int times) {
    std::string all;
    while (times-- > 0) all += text;
    return all;
}

// The number of entries gathered so far is the index of the next one, and the first index without
// an entry ends the loop. Hidden entries come back as empty texts and are kept.
Texts entries_of(const MessageTable& table, std::size_t section) {
    Texts entries;
    while (const auto entry = msg_entry(table, section, entries.size())) entries.push_back(*entry);
    return entries;
}

class Messages : public testing::Test {
protected:
    MessageTable load(std::string_view text) {
        kit::write_file(scratch.zone("f"), text);
        return load_messages("f", only_x).value();
    }

    // Loads into a table that already has contents, so its definitions replace or extend those of
    // f.
    void lay_over(MessageTable& table, std::string_view text) {
        kit::write_file(scratch.zone("g"), text);
        load_messages(table, "g", only_x);
    }

    kit::Scratch scratch;
    Reports reports;
};

TEST_F(Messages, LinesBecomeEntriesOfTheirSection) {
    const std::string long_value(1000, 'v');
    // The text mixes both line endings, a line before any section, a comment on its own, a doubled
    // comment sign that stands for one, and a second section whose bracket is never closed.
    const MessageTable table =
        load("ignored\n [var] rest\r\n  a = b  # note\r\n  # note\n50##\n//x\np = a+b\nlong=" +
             long_value + "\n[var\nc = d\n[" + std::string(40, 's') + "]");
    EXPECT_EQ(entries_of(table, 0),
              (Texts{"  a = b  ", "50#", "//x", "p = a+b", "long=" + long_value}));
    EXPECT_EQ(msg_value(table, 0, "a"), "b  ");
    EXPECT_EQ(msg_value(table, 0, "p"), "a+b");
    // Any position inside the text of an entry leads to its line, not just the start.
    EXPECT_EQ(msg_origin(table, table.sections[0].entries[0] + 6), "from 'f' line 3");
    EXPECT_EQ(msg_origin(table, 0), std::nullopt);

    EXPECT_EQ(msg_section_index(table, "var"), 0);
    EXPECT_EQ(msg_value(table, 1, "c"), "d");
    // Section names are cut to 31 characters.
    EXPECT_EQ(msg_section_name(table, 2), std::string(31, 's'));
    EXPECT_EQ(msg_value(table, 3, "c"), std::nullopt);
    EXPECT_FALSE(load_messages("missing", only_x));
}

TEST_F(Messages, ConditionsChooseTheLines) {
    // Comparison respects case, a trailing note is dropped, and round or curly brackets may
    // enclose the condition. With Y undefined even "Y != a" fails, and only such a comparison
    // warns, not the bare name.
    const std::pair<std::string, bool> conditions[] = {
        {"X", true},          {"Y", false},        {"X == a b # note", true}, {"X == A b", false},
        {"(X == a b)", true}, {"{X != a }", true}, {"X==a", false},           {"Y != a", false}};
    for (const auto& [condition, holds] : conditions) {
        const MessageTable table = load("[s]\n/if " + condition + "\nyes\n/else\nno\n/endif");
        EXPECT_EQ(entries_of(table, 0), Texts{holds ? "yes" : "no"}) << condition;
    }
    EXPECT_EQ(reports.warnings,
              Texts{"load_messages: file 'f' line 2, unknown variable : /if Y != a\n"});

    // The seventh condition fails, so everything up to its /else is skipped, including the unknown
    // keyword and an eighth /if, which is not held against the nesting limit. Each further /else
    // switches again, so 3 and 5 are kept and 4 is not.
    const MessageTable nested = load("[s]\n" + repeated("/if X\n", 6) +
                                     "/if Y\n/if X\n1\n/else\n2\n/endif\n/bad\n"
                                     "/else\n3\n/else\n4\n/else\n5\n" +
                                     repeated("/endif\n", 7));
    EXPECT_EQ(entries_of(nested, 0), (Texts{"3", "5"}));
}

TEST_F(Messages, AFaultyFileIsFatal) {
    // An open /if is reported with the last line when its branch was being skipped, and with -1
    // when it was being read. The last text, about 1.1 million characters, is too large to load.
    const std::pair<std::string, std::string> files[] = {
        {"\n/include x", "2 : Unknown keyword : '/include x'"},
        {"/else", "1 : '/else' without '/if'"},
        {"/if X\n/endif\n/endif", "3 : '/endif' without '/if'"},
        {"/if X < 3", "1 : invalid condition: /if X < 3"},
        {"/if Y\nx\n", "2 : '/if' without '/endif'"},
        {"/if X\nx\n", "-1 : '/if' without '/endif' at end of file."},
        {repeated("/if X\n", 8), "8 : too many nested conditions: /if X"},
        {"[s]\n" + repeated(std::string(999, 'x') + '\n', 1100), "0 : Error loading file."},
    };
    for (const auto& file : files) {
        EXPECT_EQ(reports.fatal_of([&] { load(file.first); }),
                  "load_messages: file 'f', line " + file.second);
    }
    // Each fatal end above has to release the memory of its unfinished table.
    EXPECT_EQ(mem_permanent_bytes(), 0);
    EXPECT_EQ(reports.fatal_of([] { static_cast<void>(load_messages(".", only_x)); }),
              "load_messages: file '.', line 0 : Error opening file - currently used?");

    // Laying a file over a table accepts parameters only, so a plain text that the table does not
    // have is fatal.
    MessageTable table = msg_new();
    EXPECT_EQ(reports.fatal_of([&] { lay_over(table, "[s]\n text"); }),
              "load_messages: file 'g', line 0 : Error loading file.");
    EXPECT_EQ(reports.warnings.back(),
              "load_messages: file 'g', trying to modify a non-parameter message: [s] text\n");
}

TEST_F(Messages, APlusStandsForTheValueThatIsReplaced) {
    MessageTable table = load("[s]\nP = d1\nQ = q\nSTRAY = +(7FFFFFFF)+(00000005)");
    // P becomes d1;d2 and then d0;d1;d2;c+, since a single plus takes in the former value and a
    // doubled one is a literal plus.
    lay_over(table, "[s]\nP = +;d2\n[t]\nN = n\n[s]\nP = d0;+;c++\nQ = ++x");
    EXPECT_EQ(msg_value(table, 0, "P"), "d0;d1;d2;c+");
    EXPECT_EQ(msg_value(table, 0, "Q"), "+x");
    // Text in a file that has the look of a reference to another definition is not followed.
    EXPECT_EQ(msg_value(table, 0, "STRAY"), "$(FRVNULL)$(FRVNULL)");
    EXPECT_EQ(msg_value_ex(table, 0, "P")->definition.origin, "set by program");
    EXPECT_EQ(msg_value_ex(table, 1, "N")->definition.origin, "from 'g' line 4");

    // Every line doubles the value and adds a comma, so 60 of them would give more than 2 to the
    // power of 60 characters. Loading still succeeds; the length is checked when the value is
    // asked for.
    lay_over(table, "[s]\n" + repeated("Q = +,+\n", 60));
    EXPECT_EQ(reports.fatal_of([&] { static_cast<void>(msg_value(table, 0, "Q")); }),
              "The value of 'Q = +,+' from 'g' line 61 is too long");
}

TEST_F(Messages, TheProgramSetsAndHidesEntries) {
    MessageTable table = load("[s]\nA = 1\ntwo\\nlines");
    EXPECT_EQ(msg_hide_entry(table, 0, " A = whatever"), Hiding::done);
    EXPECT_EQ(msg_hide(table, 0, "a"), Hiding::no_such_name);
    // A hidden entry keeps its index with an empty text, and setting A again fills the same place.
    EXPECT_EQ(msg_entry(table, 0, 0), "");
    EXPECT_EQ(msg_value(table, 0, "A"), std::nullopt);

    EXPECT_EQ(msg_set(table, 0, "A=2"), WF_OK);
    EXPECT_EQ(msg_set(table, 0, "no parameter"), WF_ERROR);
    EXPECT_EQ(msg_set(table, 1, "A=2"), WF_ERROR);
    // Only indexes 0 and 1 are in use, so setting index 3 fills index 2 with "undefined message".
    EXPECT_EQ(msg_set_at(table, 0, 3, "last"), WF_OK);
    msg_unescape_all(table);
    EXPECT_EQ(entries_of(table, 0), (Texts{"A=2", "two\nlines", "undefined message", "last"}));
}

TEST_F(Messages, StoringKeepsWhatBelongsToTheFile) {
    MessageTable table = load("# note\n[s]\nA = 1\nB = 50##\nH = 1\nW = 0\n[empty]\n");
    lay_over(table, "[s]\nA = +;2++\n[other]\nO = 1");
    ASSERT_EQ(msg_set(table, 0, "C = 3"), WF_OK);
    msg_hide(table, 0, "H");
    // What is set from here on is kept in the table but does not go into the parameter file.
    msg_parameter_mode(false);
    ASSERT_EQ(msg_set(table, 0, "W = 1"), WF_OK);

    ASSERT_EQ(store_messages(table, "f"), WF_OK);
    // A keeps the definition from f without the addition from g, hidden H and the empty section
    // are dropped, W keeps its old value, and C, set in parameter mode, is added.
    EXPECT_EQ(kit::read_file("f"), "[s]\nA = 1\nB = 50##\nW = 0\nC = 3\n");
    EXPECT_EQ(msg_value_ex(table, 0, "C")->definition.origin, "from 'f' line 5");

    // Storing all writes the latest text of each entry instead, with the hidden one, the empty
    // section and what came from g.
    ASSERT_EQ(store_messages_all(table, scratch.tmp("all")), WF_OK);
    EXPECT_EQ(kit::read_file(scratch.tmp("all")),
              "[s]\nA = +;2++\nB = 50##\nH = 1\nW = 1\nC = 3\n[empty]\n[other]\nO = 1\n");
    EXPECT_FALSE(kit::exists(scratch.tmp("messages.tmp")));
}

TEST_F(Messages, AFailedStoreLeavesTheOldFile) {
    const std::string text = "[s]\n" + repeated("A = 1\n", 1000);
    MessageTable table = load(text);
    // The new text of about 6000 bytes cannot be written within 1000. It goes to messages.tmp in
    // the directory of the target first, so the old file stays whole.
    const kit::Outcome outcome = scratch.run_forked(
        [&] { static_cast<void>(store_messages(table, "f")); }, {.file_size_limit = 1000});
    EXPECT_EQ(outcome.exit_code, 2);
    EXPECT_EQ(kit::read_file("f"), text);
    EXPECT_EQ(reports.fatal_of([&] { static_cast<void>(store_messages(table, "no/f")); }),
              "Store messages : error opening file 'no/messages.tmp'");
}

}  // namespace
}  // namespace fravel::foundation
