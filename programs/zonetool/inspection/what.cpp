#include "programs/zonetool/inspection/what.hpp"

#include "platform/io/text.hpp"
#include "platform/os/console.hpp"
#include "programs/zonetool/inspection/inspected_file.hpp"

namespace fravel::zonetool {
namespace {

using foundation::FichbinHeader;
using foundation::Unit;
using platform::console_line;
using platform::format_text;

std::string record_count_line(const FichbinHeader& header) {
    if (header.record_count == 0) return " - fichier vide.";
    if (header.sequential) return format_text(" - %d enregistrements", header.record_count);
    return format_text(" - %d enregistrements de longueur %d octets", header.record_count,
                       direct_records_size(header) / header.record_count);
}

/// Prints the header of the open unit, a line for each item.
void what_print_header(const Unit& unit) {
    const FichbinHeader& header = unit.header();
    console_line(format_text(" - titre : '%s'", header.title));
    console_line(record_count_line(header));
    console_line(format_text(" - bibliotheque 'fichbin' version %d.%d", header.version_major,
                             header.version_minor));
    console_line(format_text(" - repere geometrique : %d", header.frame));
    console_line(
        format_text(" - cree sur une machine de type '%s'", unit.is_swapped() ? "UNIX" : "DOS"));
    console_line(header.debug ? " - mode 'debug'" : " - mode 'no debug'");
    console_line(header.closed_implicitly ? " - ferme implicitement a la fin du programme"
                                          : " - ferme explicitement par le programme");
}

}  // namespace

int frvwhat(const Invocation& call) {
    if (call.words.size() != 1) {
        return fail_with_usage(call, "affiche l'en-tete d'un fichier binaire Fravel");
    }
    std::optional<Unit> unit = open_inspected(call, platform::console_error_line);
    if (!unit) return failure;
    if (!holds_its_records(*unit)) {
        platform::console_error_line(library_error(call, WF_READERR));
        return failure;
    }

    what_print_header(*unit);
    if (!unit->header().sequential && unit->header().debug) {
        console_line(
            format_text(" - format des enregistrements : \n   - '%s'", direct_format(*unit)));
    }
    return 0;
}

}  // namespace fravel::zonetool
