// The discs of a section, searched at an abscissa without visiting most of them.
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

#include "foundation/space/vec.hpp"
#include "programs/flatfin/slicer/profil.hpp"

namespace fravel::flatfin {

/// Discs in order of decreasing top, in blocks that know the abscissae, ordinates and radii of
/// their discs. A tall edge gives millions of discs that nearly coincide: at most abscissae the
/// bounds of a block show that none of its discs can raise a height.
class DiscIndex {
public:
    /// Orders the discs by decreasing top (`tridisq`), ties in the order given.
    explicit DiscIndex(std::vector<Disc> discs);

    /// `point` raised to the highest rim above it that lies below `ceiling`, taking the discs in
    /// order and stopping at the first whose top lies below the height found. The blocks change no
    /// bit of the answer: one is passed over only when none of its discs could raise the height.
    [[nodiscard]] Vec2d hautdisq(Vec2d point, double ceiling) const;

private:
    /// The ranges of a block's discs. A radius below 0 counts as 0 in `least_radius`: such a disc
    /// reaches no abscissa.
    struct Bounds {
        double least_u = infinity;
        double greatest_u = -infinity;
        double lowest_centre = infinity;
        double highest_centre = -infinity;
        double least_radius = infinity;
        double greatest_radius = -infinity;

        void include(const Bounds& other);
        void include(const Disc& disc);

        /// Whether a disc of the block may raise `height` at `u` and stay below `ceiling`.
        [[nodiscard]] bool may_raise(double u, double height, double ceiling) const;
    };
    struct Search;

    static constexpr double infinity = std::numeric_limits<double>::infinity();

    void search(Search& search, std::size_t level, std::size_t block) const;

    std::vector<Disc> discs_;
    /// Blocks of a few discs, then blocks of two of those, and so on up to a single block.
    std::vector<std::vector<Bounds>> levels_;
};

}  // namespace fravel::flatfin
