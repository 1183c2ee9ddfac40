#pragma once

#include <optional>

#include "foundation/space/vec.hpp"
#include "surface/curves/settings.hpp"
#include "surface/evaluation/calpo.hpp"

namespace fravel::surface {

/// The surface on which a trimming curve is drawn, as the curve pass sees it.
class Carrier {
public:
    Carrier(CurrentSurface& surface, const CurveSettings& settings);

    /// Whether its NURBS trimming curves are written (v, u).
    [[nodiscard]] bool takes_nurbs_exchanged() const { return takes_nurbs_exchanged_; }

    [[nodiscard]] double v_aspect() const { return transform_.v_aspect; }

    /// The surface's parameters of a point of a trimming curve.
    [[nodiscard]] Vec2d parameters(Vec2d drawn) const;

    struct Sample {
        Vec3 point;
        Vec2 parameters;  ///< On a grid, those within the patch.
    };

    [[nodiscard]] Sample sample(Vec2d parameters) const;

private:
    CurrentSurface& surface_;
    bool swaps_;
    bool takes_nurbs_exchanged_ = true;
    TrimTransform transform_;
    std::optional<GeneratrixLengths> lengths_;
    ArcMapping arc_mapping_;
    std::optional<Range> arc_;
};

}  // namespace fravel::surface
