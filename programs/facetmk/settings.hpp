// What the configuration and the flag files ask of a run.
#pragma once

namespace fravel::facetmk {

/// How far the model may stray from the surfaces, in millimetres.
struct Precisions {
    float preci = 0.005F;     ///< Of a chord, for the counts of the grid pass.
    float precplac = 0.005F;  ///< Of a cell from its plane, in the grid pass.
    float precifa = 0.05F;    ///< Of a chord in the facet file.
    float precplaf = 0.1F;    ///< Of a cell from its plane, in the facet pass.
};

/// Where the facet pass writes, if it runs.
enum class FacetOutput { none, facet_file, measure_file };

struct Settings {
    Precisions precisions;
    FacetOutput facet_output = FacetOutput::facet_file;
    bool high_precision = true;
    bool display_only = false;   ///< Pieces are sampled coarsely, and the model is not kept.
    bool forced_facets = false;  ///< The grid pass always writes cells.
    bool newfacet = false;       ///< A cell's normal is a record of its own.
    bool debug_lines = false;
    bool debug_file = false;  ///< The initial samples are listed.

    [[nodiscard]] bool has_facet_pass() const { return facet_output != FacetOutput::none; }
    [[nodiscard]] bool measures() const { return facet_output == FacetOutput::measure_file; }

    /// The precisions of everything but plane faces.
    [[nodiscard]] Precisions piece_precisions() const {
        constexpr float coarse = 0.2F;
        return display_only ? Precisions{coarse, coarse, coarse, coarse} : precisions;
    }
};

/// Fatal without a config.frv, and without a positive precision in it when high precision is off.
[[nodiscard]] Settings read_settings();

}  // namespace fravel::facetmk
