// The offset of the current surface. Normals come from neighbouring points, so that every shape has
// them, also where it has no derivative.
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "surface/evaluation/calpo.hpp"
#include "surface/geometry/primitives.hpp"

namespace fravel::surface {
namespace {

constexpr float least_offset = 0.01F;

/// Points closer than this give no normal.
constexpr double shortest_chord = 0.01;

/// A difference step in one parameter: forwards where the range has room for it, else backwards.
class DifferenceStep {
public:
    DifferenceStep(double t, Range range, int divisions)
        : t_(t), range_(range.ascending()), size_(range_.span() / divisions) {}

    [[nodiscard]] double sign() const { return size_ > range_.end - t_ ? -1 : 1; }
    [[nodiscard]] double target() const { return t_ + sign() * size_; }

    /// Doubles the step, as far as the range allows; false when it cannot grow.
    bool widen() {
        const double wider = std::min(2 * size_, std::max(range_.end - t_, t_ - range_.start));
        if (!(wider > size_)) return false;
        size_ = wider;
        return true;
    }

private:
    double t_;
    Range range_;
    double size_;
};

/// The unit normal dP/du x dP/dv at a point of the surface, if its neighbours span a plane.
std::optional<Vec3d> local_normal(CurrentSurface& surface, Vec2d at, Vec3d point) {
    const OffsetState& offset = std::as_const(surface).offset();
    DifferenceStep u(at.x, offset.box.u, offset.u_divisions);
    DifferenceStep v(at.y, offset.box.v, offset.v_divisions);
    const auto neighbours = [&] {
        return Triangle{point, surface.exact_point(u.target(), at.y),
                        surface.exact_point(at.x, v.target())};
    };
    const auto forwards_u = [&](const Triangle& corners) { return u.sign() * (corners.b - point); };
    const auto forwards_v = [&](const Triangle& corners) { return v.sign() * (corners.c - point); };

    Triangle corners = neighbours();
    const Vec3d tangent_u = forwards_u(corners);
    const Vec3d tangent_v = forwards_v(corners);
    // A step more than half way round a tiny circle would turn the normal over.
    while (dot(forwards_u(corners), tangent_u) >= 0 && dot(forwards_v(corners), tangent_v) >= 0) {
        if (const std::optional<UpwardNormal> normal = nor3pt(corners)) {
            return u.sign() * v.sign() * normal->oriented();
        }
        const bool both_short = distance(corners.b, corners.c) < shortest_chord;
        const bool u_grew =
            (both_short || distance(point, corners.b) < shortest_chord) && u.widen();
        const bool v_grew =
            (both_short || distance(point, corners.c) < shortest_chord) && v.widen();
        if (!u_grew && !v_grew) break;
        corners = neighbours();
    }
    return std::nullopt;
}

/// The normal a little way into the box from a point that has none, such as a pole: the normal at
/// the centre of the surface would move that point far off the offset surface.
std::optional<Vec3d> nearby_normal(CurrentSurface& surface, Vec2d at) {
    for (const double fraction : {0.001, 0.004, 0.016, 0.064, 0.25}) {
        const Vec2d inner = lerp(at, std::as_const(surface).offset().box.centre(), fraction);
        const Vec3d point = surface.exact_point(inner.x, inner.y);
        if (const std::optional<Vec3d> normal = local_normal(surface, inner, point)) return normal;
    }
    return std::nullopt;
}

/// A point ahead of `centre` on a line of the surface, 0.01 to 0.1 away where there is one.
template <class PointAt>
Vec3d near_neighbour(PointAt point_at, double centre, Range range) {
    constexpr double longest_chord = 0.1;
    // Where the surface jumps no step has the right length, and the search must still end.
    constexpr int most_halvings = 40;
    constexpr int most_advances = 10000;

    const Vec3d origin = point_at(centre);
    double step = range.ascending().span() / 10;
    double t = centre + step;
    int halvings = 0;
    int advances = 0;
    while (true) {
        const Vec3d point = point_at(t);
        const double chord = distance(origin, point);
        if (chord > longest_chord && halvings++ < most_halvings) {
            step /= 2;
            t = centre + step;
        } else if (chord < shortest_chord && t + step < 2 * centre && advances++ < most_advances) {
            t += step;
        } else {
            return point;
        }
    }
}

void report_no_normal(const Triangle& corners, platform::TextWriter* messages) {
    platform::console_list("Software error offset surface facetmk");
    if (messages != nullptr) messages->write_list(" Software error  offset surface facetmk ");
    const Vec3 a(corners.a);
    const Vec3 b(corners.b);
    const Vec3 c(corners.c);
    platform::console_list(a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z, 0.0F, 0.0F, 0.0F);
    platform::console_list(0.0F, 0.0F, 0.0F, 0.0F);
}

}  // namespace

OffsetState& CurrentSurface::offset() {
    fallback_normal_.reset();
    return offset_;
}

Vec3d CurrentSurface::exact_offset_point(double u, double v) {
    const Vec3d point = exact_point(u, v);
    if (std::abs(offset_.distance) < least_offset) return point;
    std::optional<Vec3d> normal = local_normal(*this, {u, v}, point);
    if (!normal) normal = nearby_normal(*this, {u, v});
    if (!normal && !fallback_normal_) fallback_normal_ = norofs();
    return point + offset_.distance * (normal ? *normal : *fallback_normal_);
}

Vec3d CurrentSurface::norofs() {
    const Vec2d centre = offset_.centre;
    const Triangle corners{
        exact_point(centre.x, centre.y),
        near_neighbour([&](double u) { return exact_point(u, centre.y); }, centre.x, offset_.box.u),
        near_neighbour([&](double v) { return exact_point(centre.x, v); }, centre.y,
                       offset_.box.v)};
    if (const std::optional<UpwardNormal> normal = nor3pt(corners)) return normal->oriented();
    report_no_normal(corners, messages_);
    return {};
}

void CurrentSurface::choose_offset_side() {
    constexpr float least_sided_offset = 0.001F;
    constexpr float absent_reference = 9000;
    if (std::abs(offset_.distance) <= least_sided_offset) return;
    if (offset_.reference.x >= absent_reference) return;
    if (distance(offset_.reference, norofs()) > 1) offset_.distance = -offset_.distance;
    offset_.reference.x = separator;
}

}  // namespace fravel::surface
