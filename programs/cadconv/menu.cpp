#include "programs/cadconv/menu.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/records/fichbin.hpp"
#include "platform/io/stop.hpp"
#include "platform/io/text.hpp"
#include "programs/cadconv/dialogue/dialogue.hpp"
#include "programs/cadconv/files/cad_input.hpp"
#include "support/maths/remont.hpp"
#include "support/text/chtexg.hpp"
#include "support/text/fichfuns.hpp"

namespace fravel::cadconv {
namespace {

using platform::console_line;
using platform::console_list;
using platform::trim;
using support::TextCache;

constexpr std::string_view procedure_file = "$FRVZONE/inttrav.prc";
constexpr int no_choice = 0;

// Lines of the text catalogue.
constexpr int first_heading = 152;
constexpr int second_heading = 153;
constexpr int leave_text = 154;
constexpr int choice_prompt = 155;
constexpr int malformed_entry = 156;

struct MenuEntry {
    std::string label;
    std::string command;
};

using Menu = std::vector<MenuEntry>;

struct ProcedureWords {
    std::string_view clear;
    std::string_view call;
};

/// The words of the procedure language.
constexpr ProcedureWords inimenu() {
    return {.clear = "frvclear", .call = "frvcall"};
}

/// Deletes the procedure file of an earlier run, if there is one.
void supprc() {
    static_cast<void>(foundation::fb_delete_f(procedure_file));
}

/// Loads the menu, which is empty without a menu file. Nothing when a line is no entry.
std::optional<Menu> chmenu(TextCache& texts) {
    constexpr std::size_t label_length = 40;

    console_list("         ");
    console_list("         ");
    support::Opened<platform::TextReader> file = support::ouvseq("?CFG/frvint.lis");
    if (!file) file = support::ouvseq("?TXT/frvint.$FRVLANG");

    Menu menu;
    if (!file) return menu;
    while (const auto line = file->next_line()) {
        if (!holds(*line, "%")) {
            console_line(texts.chtexg(malformed_entry));
            return std::nullopt;
        }
        menu.push_back({.label = std::string(before(*line, '%').substr(0, label_length)),
                        .command = std::string(after(*line, '%'))});
    }
    return menu;
}

/// Prints one line of the menu.
void affent(int number, std::string_view text) {
    console_line(platform::layout("        ", platform::field_i(number, 2), " : ", trim(text)));
}

/// The entry that an answer names; nothing when it names none.
std::optional<int> chosen_entry(std::string_view answer, const Menu& menu) {
    if (trim(answer).empty()) return no_choice;
    if (!platform::is_digit(answer.front()) || holds(answer, ".")) return std::nullopt;

    const std::optional<int> number = platform::read_i(answer);
    if (!number) throw platform::IoError(console_name, "expected the number of a menu entry");
    return *number <= std::ssize(menu) ? number : std::nullopt;
}

/// Asks for the number of an entry; 0 leaves without a choice.
int choixmnu(TextCache& texts, const Menu& menu) {
    constexpr std::size_t answer_length = 6;
    constexpr std::size_t prompt_length = 44;

    console_list("  ");
    while (true) {
        const std::string answer = ask(" " + texts.chtexg(choice_prompt)).substr(0, answer_length);
        if (const std::optional<int> choice = chosen_entry(answer, menu)) return *choice;

        // Wipes the refused answer, so that the prompt comes again on the same screen line.
        support::remont();
        console_line(std::string(prompt_length, ' '));
        support::remont();
    }
}

/// Writes the procedure file for the chosen entry.
void ecprc(const Menu& menu, int choice, ProcedureWords words) {
    platform::TextWriter file = create_output(procedure_file, {});
    file.write_line(words.clear);
    if (choice != no_choice) file.write_line(words.call, " ", trim(menu[choice - 1].command));
    file.close();
}

/// Shows the menu, asks for the choice and writes it down.
void affmenu(TextCache& texts, const Menu& menu, ProcedureWords words) {
    console_list("   ");
    console_list(texts.chtexg(first_heading));
    console_list(texts.chtexg(second_heading));
    console_list("   ");

    int number = 0;
    for (const MenuEntry& entry : menu) affent(++number, entry.label);
    affent(no_choice, texts.chtexg(leave_text));
    ecprc(menu, choixmnu(texts, menu), words);
}

}  // namespace

void frvintmn() {
    TextCache texts;
    const ProcedureWords words = inimenu();
    supprc();
    if (const std::optional<Menu> menu = chmenu(texts)) affmenu(texts, *menu, words);
}

}  // namespace fravel::cadconv
