// The two walks over the activation list.
#pragma once

#include "programs/surfprep/activation/walk.hpp"
#include "programs/surfprep/converters/converters.hpp"
#include "programs/surfprep/display.hpp"
#include "programs/surfprep/options.hpp"
#include "programs/surfprep/reports.hpp"
#include "support/base/basesurf.hpp"

namespace fravel::surfprep {

class Passes {
public:
    /// Creates the work files and the display file.
    Passes(const Options& options, Reports& reports);

    // The curve pass answers to this one's display.
    Passes(const Passes&) = delete;
    Passes& operator=(const Passes&) = delete;

    /// Registers and converts the entities of the surface files, closes the work files and returns
    /// how many there were.
    [[nodiscard]] int convert_surfaces();

    /// Registers and draws the curves of the limit-curve files, and closes the other results.
    void draw_limit_curves();

private:
    void convert_file(ListedFile& listed);
    [[nodiscard]] NextHeader convert_entity(ListedFile& listed, EntityHeader header,
                                            surface::SurfaceAttributes attributes);
    void draw_file(ListedFile& listed);

    /// Takes the records of types 100, 200, 110 and 111 that stand before an entity, and returns
    /// its header.
    [[nodiscard]] NextHeader read_controls(platform::TextReader& file, NextHeader header,
                                           surface::SurfaceAttributes& attributes);
    void read_unit_record(platform::TextReader& file);
    void read_settings_block(platform::TextReader& file);
    [[nodiscard]] float read_offset(platform::TextReader& file) const;
    void set_scale(float scale);

    /// Enters an entity in the surface base, and returns its record.
    [[nodiscard]] int register_entity(const ListedFile& listed, const EntityHeader& header);

    const Options& options_;
    Reports& reports_;
    support::SurfaceBase base_;
    WorkFiles files_;
    surface::CurrentSurface surface_;
    surface::CurvePass curves_;
    Display display_;
    ActivationWalk walk_;
    float scale_ = 1;
};

}  // namespace fravel::surfprep
