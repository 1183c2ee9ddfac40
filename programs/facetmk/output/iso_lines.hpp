#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/space/vec.hpp"
#include "programs/facetmk/sampling/grid.hpp"

namespace fravel::facetmk {

/// The borders drawn for the current surface, so that one that two pieces share is drawn once.
class IsoLineTable {
public:
    /// Forgets the lines of another surface, and the latest ones of a surface with very many.
    void begin_piece(std::int32_t surface_number);

    /// Whether the row of an initial sample was met before, in the same direction. If not, it is
    /// remembered.
    [[nodiscard]] bool dbllig(const Grid& sample, int row);

    /// `dbllig` for a column. Rows and columns are compared with each other too.
    [[nodiscard]] bool dblcol(const Grid& sample, int column);

    [[nodiscard]] int size() const { return static_cast<int>(lines_.size()); }

private:
    /// The first, the middle and the last point.
    using Line = std::array<Vec3d, 3>;

    bool is_known(const Line& line);

    std::vector<Line> lines_;
    std::int32_t surface_number_ = 0;
};

}  // namespace fravel::facetmk
