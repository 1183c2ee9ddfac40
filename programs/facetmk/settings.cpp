/*
 * Gathers the settings of a run from config.frv, from the values in facet.tmp and from the mere
 * presence of flag files. Later steps override earlier ones: the built-in precisions come first,
 * then the configured one, then those for the facet pass. The flags for the facet output are also
 * looked at in a fixed order, the measure file last.
 */
#include "programs/facetmk/settings.hpp"

#include <cmath>
#include <optional>

#include "platform/io/text_file.hpp"
#include "support/run/errfuns.hpp"
#include "support/text/fichfuns.hpp"

namespace fravel::facetmk {
namespace {

using platform::console_list;
using platform::TextReader;
using support::exific;

/// Reads the first value of the next line; a failure leaves the precision as it is.
bool read_precision(TextReader& file, float& precision) {
    // Reading into a copy keeps an infinite or undefined number out of the caller's precision.
    float value = precision;
    if (file.try_read(value) != platform::ReadStatus::ok || !std::isfinite(value)) return false;
    precision = value;
    return true;
}

/// The file must be there; its value counts only once high precision is off.
std::optional<float> configured_precision() {
    TextReader file = support::opensq_or_stop("?CFG/config.frv");
    float precision = 0;
    if (!read_precision(file, precision) || precision <= 0) return std::nullopt;
    return precision;
}

Precisions with_facet_precisions(Precisions precisions) {
    constexpr float least_precifa = 0.001F;
    constexpr float precifa_instead = 0.1F;
    if (support::Opened<TextReader> file = support::opensq("$FRVZONE/facet.tmp")) {
        // The second value is read only after a good first one, so precplaf cannot change alone.
        if (read_precision(*file, precisions.precifa)) read_precision(*file, precisions.precplaf);
    }
    // A value that is too small becomes the coarser 0.1, not the limit: 0.0005 gives 0.1.
    if (precisions.precifa < least_precifa) precisions.precifa = precifa_instead;
    return precisions;
}

void show(const Precisions& precisions) {
    console_list(" ");
    console_list("precplac ", precisions.precplac);
    console_list("preci    ", precisions.preci);
    console_list("precplaf ", precisions.precplaf);
    console_list("precifa  ", precisions.precifa);
    console_list(" ");
}

}  // namespace

Settings read_settings() {
    // Read before any flag, so a missing file stops the run even with high precision on.
    const std::optional<float> configured = configured_precision();
    Settings settings;
    settings.display_only = exific("$FRVZONE/visu.tmp");
    settings.debug_lines = exific("dbug.tmp");
    settings.debug_file = exific("dbug51.dat");
    settings.newfacet = exific("$TMP/newfacet.tmp");
    settings.forced_facets = settings.newfacet || exific("forcefacet.tmp");
    if (settings.newfacet) console_list("newfacet=on");

    settings.high_precision = !exific("?CFG/hpreci.off");
    if (!settings.high_precision) {
        // errfat has to end the run here, since the next statement takes the configured value
        // without another test.
        if (!configured) support::errfat("facetmk", "config.frv holds no positive precision");
        settings.precisions.preci = settings.precisions.precplac = *configured;
    }

    if (settings.display_only || exific("$FRVZONE/facet.not")) {
        settings.facet_output = FacetOutput::none;
    } else {
        settings.precisions = with_facet_precisions(settings.precisions);
    }
    // Overrides facet.not as well. In that case facet.tmp has not been read, and precifa and
    // precplaf keep their defaults.
    if (!settings.display_only && exific("$FRVZONE/mesure.tmp")) {
        settings.facet_output = FacetOutput::measure_file;
    }

    if (settings.debug_lines) show(settings.precisions);
    return settings;
}

}  // namespace fravel::facetmk
