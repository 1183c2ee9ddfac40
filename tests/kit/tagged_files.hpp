// Tagged result files (plans.bin, contour.bin, matiere.bin), read without the code under test.
// A malformed file throws.
#pragma once

#include <string>
#include <vector>

#include "foundation/space/vec.hpp"

namespace fravel::kit {

/// One record; integers are given as reals.
struct Tagged {
    char tag = 0;
    float first = 0;
    float second = 0;

    friend bool operator==(const Tagged&, const Tagged&) = default;
};

[[nodiscard]] std::vector<Tagged> read_tagged_records(const std::string& name);

/// What lies between an "n" record and its "e".
struct TaggedGroup {
    float height = 0;
    std::vector<Polyline> polylines;  ///< Each "d", its "p" records, "f".
};

[[nodiscard]] std::vector<TaggedGroup> read_tagged_groups(const std::string& name);

}  // namespace fravel::kit
