#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/space/vec.hpp"
#include "platform/io/direct_file.hpp"
#include "platform/io/text_file.hpp"
#include "surface/shapes/curve.hpp"

namespace fravel::surface {

/// The poles of one NURBS surface, or of the patches of one grid; the next surface overwrites them.
/// About 100000 stay in memory and the rest go to a scratch file.
class PoleStore {
public:
    /// Without a scratch file: every pole stays in memory.
    PoleStore() = default;

    /// Creates the scratch file anew ("$TMP/pol.tmp"; the name is expanded), or throws `IoError`.
    explicit PoleStore(std::string_view overflow_name);

    /// Reads a NURBS grid from a surface file: lines x y z w, u running fastest. Refuses counts
    /// that the file cannot hold and absurd coordinates.
    void lipolf(int nu, int nv, platform::TextReader& file);

    /// Reads a NURBS grid from the records after `last_record`; returns the last record read.
    [[nodiscard]] int lipold(int nu, int nv, platform::DirectFile& file, int last_record);

    /// Poles of the NURBS grid along u and along v.
    [[nodiscard]] int nu() const { return nu_; }
    [[nodiscard]] int nv() const { return nv_; }

    /// Pole (i, j) of the NURBS grid.
    [[nodiscard]] WeightedPole polget(int i, int j) const {
        const std::size_t index = static_cast<std::size_t>(j) * nu_ + i;
        return index < grid_.size() ? grid_[index] : spilled_pole(index);
    }

    /// The coordinate of pole (i, j) along axis 0, 1 or 2.
    [[nodiscard]] float polcoo(int i, int j, std::size_t axis) const {
        return polget(i, j).point[axis];
    }

    /// The weight of pole (i, j).
    [[nodiscard]] float polpds(int i, int j) const { return polget(i, j).weight; }

    /// Stores a patch pole under a number, from 1. `Patchwork::add` does the numbering.
    void ecpold(Vec3d pole, int number);

    /// The patch pole with that number.
    [[nodiscard]] Vec3d chpold(int number) const;

    /// Closes the scratch file; throws `IoError` when it could not be written.
    void close();

private:
    void begin_grid(int nu, int nv);
    void store(std::size_t index, WeightedPole pole);
    [[nodiscard]] WeightedPole spilled_pole(std::size_t index) const;
    [[nodiscard]] bool spills_patch_pole(int number) const;

    int nu_ = 0;
    int nv_ = 0;
    std::vector<WeightedPole> grid_;
    std::vector<Vec3d> patch_poles_;
    mutable std::optional<platform::DirectFile> overflow_;  ///< Reading only turns its pages.
};

}  // namespace fravel::surface
