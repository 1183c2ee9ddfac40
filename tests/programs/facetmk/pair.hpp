// surfprep and facetmk, run on a surface file as the front-end runs them.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/kit/files.hpp"
#include "tests/kit/model_files.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::facetmk {

/// The number of the first surface of a work zone; the others follow.
inline constexpr int first_number = 10;

class Pair : public kit::Scratch {
public:
    /// Runs surfprep.
    explicit Pair(const std::string& surface_file) : Scratch("my part") {
        kit::write_file(zone("surface.dat"), surface_file);
        prepare();
    }

    void prepare() const {
        const kit::Outcome outcome = run("surfprep");
        EXPECT_TRUE(outcome.exit_code == 0 && !has_run_marker()) << outcome.out << outcome.err;
    }

    /// Runs facetmk, which must finish; returns its console.
    std::string mesh() const {
        const kit::Outcome outcome = run("facetmk");
        EXPECT_TRUE(outcome.exit_code == 0 && !has_run_marker() && is_complete())
            << outcome.out << outcome.err;
        return outcome.out;
    }

    [[nodiscard]] bool is_complete() const { return kit::exists(zone("frvgen.ok")); }

    [[nodiscard]] std::vector<kit::ModelPiece> surfaces() const {
        return kit::read_surface_model(tmp("frvsurf.new"));
    }

    [[nodiscard]] std::vector<kit::ModelPiece> facets() const {
        return kit::read_facet_model(tmp("facet.new"));
    }

    [[nodiscard]] std::vector<kit::Border> borders() const {
        return kit::read_borders(tmp("bordusi.new"));
    }
};

}  // namespace fravel::facetmk
