// A work zone on which surfprep runs, and what it leaves there.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/base/base_record.hpp"
#include "surface/handover/piece.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/known_surfaces.hpp"
#include "tests/kit/scratch.hpp"
#include "tests/kit/shapes.hpp"
#include "tests/kit/surface_text.hpp"

namespace fravel::surfprep {

using namespace kit;
using support::first_entity_record;
using surface::CurrentSurface;
using surface::ParameterBox;
using surface::SurfacePiece;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// Sees a piece with its surface loaded, scaled and offset as facetmk would.
using PieceVisitor = std::function<void(const SurfacePiece&, CurrentSurface&)>;

class Zone : public Scratch {
public:
    using Scratch::Scratch;

    /// Runs surfprep, which must finish; returns its console.
    std::string prepare() const;

    /// The same on a new surface.dat, with the base and the list of earlier runs removed.
    std::string prepare(const std::string& surfaces) const;

    /// Runs surfprep on that file, which must stop it; returns both its streams.
    [[nodiscard]] std::string refuse(const std::string& surfaces, int exit_code = 2) const;

    void set_option(const std::string& name, const std::string& text = "") const;

    [[nodiscard]] std::map<int, std::vector<Polyline3>> display() const;

private:
    void start_anew(const std::string& surfaces) const;
};

/// The entities of the surface base.
[[nodiscard]] std::vector<support::EntityRecord> registered();

/// The pieces of all five work files.
void for_each_piece(const PieceVisitor& visit);
[[nodiscard]] std::vector<SurfacePiece> pieces();

/// The contours of fplan.res, separators and all.
[[nodiscard]] std::vector<Polyline3> plane_contours();

/// The polylines between the separators.
[[nodiscard]] Loops loops_of(const Polyline& entries);

/// The limits of a piece, or the sides of its box.
[[nodiscard]] Loops limits_of(const SurfacePiece& piece);

/// What polylines enclose together by the even-odd rule, however they run and are joined. They do
/// not cross.
[[nodiscard]] double enclosed_area(const Loops& loops);

}  // namespace fravel::surfprep
