// The surface that a program is working on, and its points.
//
//     CurrentSurface surface(Swap::off, PoleStore("$TMP/pol.tmp"), &info_file);   // once for a run
//     surface.load(read_nurbs_records(file, id, surface.poles()));                // each surface
//     surface.fixech(scale);
//     surface.offset() = {.distance = 2, .box = piece, .centre = piece.centre()};
//     const Vec3 point = surface.calofs(u, v);
//
// u and v always belong to the whole surface: on a grid the evaluator finds the patch itself.
//
//     shape                 u runs along                              scale factor
//     Patch                 its first parameter; with Swap::on, its second      yes
//     Patchwork, type 8     the breakpoints u; in a patch, as for `Patch`       yes
//     Patchwork, type 20    the breakpoints u; in a patch, its first parameter  yes
//     NurbsDescription      the file's fastest index                            yes
//     StoreSurface          the generatrix, or the two curves                   yes
//     ParametricPlane       its u direction                                     yes
//     GeneratrixLists       the two curves                                      no
#pragma once

#include <memory>
#include <optional>
#include <variant>

#include "foundation/space/separator.hpp"
#include "foundation/space/vec.hpp"
#include "platform/io/text_file.hpp"
#include "surface/shapes/patch.hpp"
#include "surface/shapes/range.hpp"
#include "surface/shapes/ruled.hpp"
#include "surface/store/nurbs.hpp"
#include "surface/store/patchwork.hpp"
#include "surface/store/pole_store.hpp"
#include "surface/store/store_surface.hpp"

namespace fravel::surface {

using Shape = std::variant<ParametricPlane, Patch, Patchwork, NurbsDescription, StoreSurface,
                           GeneratrixLists>;

/// Whether u and v are exchanged on a single patch and in the patches of a type-8 grid.
enum class Swap { off, on };

/// The reference of an offset that has none.
inline constexpr Vec3 no_reference{separator, separator, separator};

struct OffsetState {
    float distance = 0;  ///< Along dP/du x dP/dv, in the caller's u and v. Under 0.01: no offset.
    Vec3 reference = no_reference;  ///< A direction on the side where the offset should lie.
    ParameterBox box;               ///< Of the surface or piece: normals are taken inside it.
    Vec2 centre{0.5, 0.5};          ///< Where `norofs` takes its normal.
    int u_divisions = 100;          ///< A difference step is the box's range divided by these.
    int v_divisions = 100;
};

/// A point of a grid, as its patch sees it.
struct PatchPoint {
    Vec2d local;                ///< u and v from the patch's corner, not exchanged.
    const CurrentPatch& patch;  ///< Valid until the next point is asked for.
};

/// Evaluates one shape at a time. It keeps what a row of points has in common, so walk u fastest;
/// no result depends on the points asked for before.
class CurrentSurface {
public:
    /// `messages` is the program's information file, if it has one, and outlives the surface.
    explicit CurrentSurface(Swap swap = Swap::off, PoleStore poles = {},
                            platform::TextWriter* messages = nullptr);
    CurrentSurface(CurrentSurface&&) noexcept;
    CurrentSurface& operator=(CurrentSurface&&) noexcept;
    ~CurrentSurface();

    /// Where the poles of a NURBS surface or a grid go, before it is loaded.
    [[nodiscard]] PoleStore& poles();
    [[nodiscard]] const PoleStore& poles() const;

    /// Makes the shape current. The scale factor and the offset stay. Fatal when the shape's
    /// counts, knots or breakpoints do not fit its poles.
    void load(Shape shape);

    [[nodiscard]] const Shape& shape() const;

    /// The current shape, or null when it is of another kind.
    template <class Kind>
    [[nodiscard]] const Kind* shape_if() const {
        return std::get_if<Kind>(&shape());
    }

    /// Sets the factor that multiplies every point; 1 at first.
    void fixech(double scale);

    /// The point at (u, v). Fatal on a patch of an unknown type.
    [[nodiscard]] Vec3 calpo(double u, double v) { return Vec3(exact_point(u, v)); }

    /// `calpo` before it is rounded.
    [[nodiscard]] Vec3d exact_point(double u, double v);

    /// The patch of the current `Patchwork` that holds (u, v). Parameters beyond the last
    /// breakpoints are lowered to them; those before the first extend the first patch.
    [[nodiscard]] PatchPoint locpat(double u, double v);

    /// For a change, which must be made before the next point is asked for.
    [[nodiscard]] OffsetState& offset();
    [[nodiscard]] const OffsetState& offset() const { return offset_; }

    /// The point at (u, v), moved along its normal by the offset distance.
    [[nodiscard]] Vec3 calofs(double u, double v) { return Vec3(exact_offset_point(u, v)); }

    /// `calofs` before it is rounded.
    [[nodiscard]] Vec3d exact_offset_point(double u, double v);

    /// The unit normal dP/du x dP/dv at the offset's centre; zero, with a message, when there is
    /// none.
    [[nodiscard]] Vec3d norofs();

    /// Negates the offset distance when its reference lies more than 1 from `norofs`, and forgets
    /// the reference. Does nothing without a reference or with a distance up to 0.001.
    void choose_offset_side();

private:
    struct State;

    std::unique_ptr<State> state_;
    double scale_ = 1;
    OffsetState offset_;
    std::optional<Vec3d> fallback_normal_;  ///< `norofs`, sought and reported only once.
    platform::TextWriter* messages_;
};

}  // namespace fravel::surface
