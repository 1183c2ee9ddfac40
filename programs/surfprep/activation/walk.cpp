#include "programs/surfprep/activation/walk.hpp"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/names/forfile.hpp"
#include "foundation/records/fichbin.hpp"
#include "platform/io/text.hpp"
#include "support/run/require.hpp"
#include "support/text/charfuns.hpp"
#include "support/text/fichfuns.hpp"
#include "support/text/openc2.hpp"

namespace fravel::surfprep {
namespace {

using platform::TextReader;
using support::exific;
using support::require_ok;

std::optional<TextReader> open_or_report(std::string_view name, Reports& reports) {
    support::Opened<TextReader> file = support::opensq(name);
    if (file) return *std::move(file);
    reports.error("Cannot open the listed file " + std::string(name));
    return std::nullopt;
}

/// A file that a line asks for is read as it asks, or the run stops before anything is entered:
/// the list is left as it was, and no run ends well without the surfaces it was asked for.
void enter_listed_files(TextReader& list, Reports& reports) {
    constexpr std::string_view default_factor_and_level = " 1  1";
    std::vector<std::string> texts;
    while (const std::optional<std::string_view> line = list.next_line()) {
        std::string text = platform::layout(support::unpadded(*line), default_factor_and_level);
        if (parse_entry(text)) {
            if (const std::optional<std::string_view> fault = entry_fault(text)) list.fail(*fault);
            texts.push_back(std::move(text));
            continue;
        }
        // A text that every reader skips takes a record too: the numbers go into the surface base.
        if (fits_a_record(text)) texts.push_back(std::move(text));
        if (!platform::trim(*line).empty()) {
            reports.error(platform::format_text("Line %d of activate.dat is no entry: %s",
                                                list.line_number(), platform::trim(*line)));
        }
    }
    for (const std::string& text : texts) append_entry_text(text);
}

/// The expanded name, where that is one word of an entry and means the same when expanded again.
std::string name_to_enter(std::string_view name) {
    constexpr std::size_t longest_name = 100;
    const std::string path = foundation::expchaine_path(name).text;
    const bool fits = path.size() <= longest_name && path.find_first_of(" \t$?,") == path.npos;
    return fits ? path : std::string(name);
}

void enter_if_present(std::string_view name, EntryState state) {
    if (exific(name)) ecactn(state, {.file = name_to_enter(name), .rest = "1  1"});
}

void mark_as_read(int number) {
    std::optional<ActivationEntry> entry = liact0(number - 1);
    if (!entry || entry->number != number) return;  // Another program has removed it.
    entry->level = EntryLevel::read;
    ecactv(*entry);
}

}  // namespace

void ectrans(float zone_scale) {
    constexpr int order = 4;
    const foundation::Expansion name = foundation::ff_resolve_f("$FRVZONE/transfo.dat");
    if (zone_scale == 1 || name.code == WF_OK) return;

    support::LineStream file =
        require_ok(support::c2_open(name.text, support::StreamMode::create), name.text, "create");
    require_ok(file.c2_write_line(platform::layout(platform::field_i(0, 4))), name.text, "write");
    // The matrix, and then its inverse.
    for (int row = 0; row < 2 * order; ++row) {
        std::string line;
        for (int column = 0; column < order; ++column) {
            line += platform::layout(platform::field_f(column == row % order ? 1 : 0, 10, 6));
        }
        require_ok(file.c2_write_line(line), name.text, "write");
    }
    require_ok(file.c2_close(), name.text, "write");
}

ActivationWalk::ActivationWalk(float zone_scale, Reports& reports) : reports_(reports) {
    constexpr std::string_view list_name = "$FRVZONE/activate.dat";
    ectrans(zone_scale);
    static_cast<void>(foundation::fb_delete_f("$TMP/ini.tmp"));
    if (!exific(list_name)) {
        enter_if_present("$FRVZONE/surface.dat", EntryState::surfaces);
        enter_if_present("$FRVZONE/domaine.dat", EntryState::limit_curves);
    } else if (std::optional<TextReader> list = open_or_report(list_name, reports)) {
        enter_listed_files(*list, reports);
    }
}

std::optional<ListedFile> ActivationWalk::ouvsuiv(EntryState state) {
    if (const std::optional<int> entry = std::exchange(open_entry_, std::nullopt)) {
        mark_as_read(*entry);
    }
    while (std::optional<ActivationEntry> entry = liactv(position_, state)) {
        position_ = entry->number;
        if (entry->level != EntryLevel::waiting) continue;

        entry->level = EntryLevel::being_read;
        const int number = ecactv(*entry);
        if (std::optional<TextReader> file = open_or_report(entry->file, reports_)) {
            open_entry_ = number;
            return ListedFile{*std::move(file), state, entry->factor, number};
        }
    }
    position_ = 0;
    return std::nullopt;
}

}  // namespace fravel::surfprep
