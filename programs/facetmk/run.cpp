/*
 * Runs the whole conversion: reads what surfprep handed over, writes the plane faces, then meshes
 * the surface pieces one at a time, all into one Model. The completion marker frames the run: it
 * is withdrawn before the work starts and created again only when the model is closed and the
 * check for lost output has passed.
 */
#include "programs/facetmk/run.hpp"

#include <optional>
#include <string_view>

#include "foundation/records/fichbin.hpp"
#include "platform/io/stop.hpp"
#include "programs/facetmk/mesher.hpp"
#include "programs/facetmk/output/model.hpp"
#include "programs/facetmk/output/texts.hpp"
#include "programs/facetmk/output/trtplan.hpp"
#include "programs/facetmk/progress.hpp"
#include "programs/facetmk/settings.hpp"
#include "programs/facetmk/srfsuiv.hpp"
#include "support/run/trterror.hpp"
#include "support/text/fichfuns.hpp"
#include "surface/handover/patch_file.hpp"
#include "surface/handover/plane_file.hpp"
#include "surface/handover/surface_count.hpp"

namespace fravel::facetmk {
namespace {

using platform::TextWriter;
using support::WriteMode;

constexpr std::string_view completion_marker = "$FRVZONE/frvgen.ok";

/// Removes a file that would mislead if it stayed. There may be none.
void withdraw(std::string_view name) {
    // A failed deletion matters only if the file is still there.
    if (foundation::fb_delete_f(name) != WF_OK && support::exific(name)) {
        throw platform::IoError(name, "cannot be deleted");
    }
}

/// What every finished run of surfprep leaves behind.
template <class Handed>
Handed from_surfprep(std::optional<Handed> handed, TextWriter& messages) {
    if (handed) return *std::move(handed);
    messages.write_list(" Software error in  frvini31");
    // stop() does not come back, so the messages are closed first.
    messages.close();
    support::stop();
}

void write_model(TextWriter& messages) {
    const int surface_count = from_surfprep(surface::read_surface_count(), messages);
    Settings settings = read_settings();
    surface::PlaneReader planes = from_surfprep(surface::PlaneReader::open(), messages);
    // Must precede the Model and the journal header, which both read display_only; the Model
    // settles in its constructor whether frvsurf.new is kept.
    if (planes.run_mode() == surface::RunMode::display_only) settings.display_only = true;

    // Constructed only after both hand-overs proved present, because the constructor already
    // creates the model's files.
    Model model(settings);
    support::TextCache texts;
    write_journal_header(texts, settings);
    surface::CurrentSurface surface(surface::Swap::off, surface::PoleStore("$TMP/pol.tmp"),
                                    &messages);
    affentet(texts);

    Progress progress(surface_count, texts, settings);
    trtplan(planes, settings, progress, model);

    SurfaceIterator pieces(surface, settings.debug_lines);
    Mesher mesher(surface, settings, model);
    // The iterator and the mesher work on the same surface object, so each piece is meshed before
    // the next is fetched.
    while (const std::optional<SourcedPiece> next = pieces.srfsuiv()) {
        progress.take_piece(next->piece.attributes.number, next->label);
        mesher.mesh(next->piece);
    }
    surface.poles().close();
    model.close();
}

}  // namespace

int run() {
    support::set_program_id("@(#)facetmk\t2.34 11/12/99 FRAVEL VERSION \"");
    support::iniprg();
    withdraw(completion_marker);

    TextWriter messages = support::require_opensq("$FRVZONE/info.dat", WriteMode::append);
    write_model(messages);
    messages.close();

    // Must come before the marker, or a run with lost output would pass for a finished one.
    platform::require_no_lost_output();
    support::require_opensq(completion_marker, WriteMode::create).close();
    support::finprg();

    // The patches outlast the run marker: a run that is repeated without them would end normally,
    // with a model that lacks their surfaces.
    static_cast<void>(foundation::fb_delete_f(surface::patch_file_name));
    return 0;
}

}  // namespace fravel::facetmk
