// The surface base as the slicer reads it. Whatever is missing or damaged in it is a fatal error:
// a corner rebuilt from half a part would look as good as any other.
#pragma once

#include <functional>
#include <string_view>

#include "foundation/space/box.hpp"
#include "programs/flatfin/slicer/gbtool.hpp"
#include "support/base/basesurf.hpp"

namespace fravel::flatfin {

/// An entity's list in a side file.
class EntityList {
public:
    explicit EntityList(support::SideList list) : list_(list) {}

    /// The next record as it is stored.
    [[nodiscard]] Vec3 next();

    /// A count from the list, of items that take `records_each` records and must all be there.
    [[nodiscard]] int checked_count(double count, double records_each) const;

    /// A point of the list in the calculation frame.
    [[nodiscard]] Vec3 placed(Vec3 point) const;

    [[noreturn]] void fail(std::string_view expected) const;

private:
    support::SideList list_;
};

class PartReader {
public:
    /// Called with an entity, and with the tool grown by that entity's allowance.
    using Visit = std::function<void(const support::EntityRecord& entity, ToolShape tool)>;

    PartReader();

    /// The work zone's scale factor.
    [[nodiscard]] float scale() const { return scale_; }

    /// Visits, under a progress bar, the machined surfaces that have a list of that kind and that
    /// the tool can touch from within the window.
    void each_surface(support::SideFileKind kind, const Box2& window, ToolShape tool,
                      const Visit& visit);

    [[nodiscard]] EntityList list(support::SideFileKind kind, const support::EntityRecord& entity);

private:
    [[nodiscard]] Box2 plan_box(int entity);

    support::SurfaceBase base_;
    float scale_;
};

}  // namespace fravel::flatfin
