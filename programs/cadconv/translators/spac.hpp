// SPAC pole files: Bezier patches, curves in space and curves in a patch's (u,v).
//
//     S,POLES= 2 3      2 rows of 3 lines x y z, each row closed by one more line
//     C,POLES= 4        4 lines x y z and a closing line
//     CUV,POLES= 4      4 lines u v and a closing line
#pragma once

#include <functional>
#include <string_view>

#include "foundation/space/vec.hpp"
#include "platform/io/text_file.hpp"

namespace fravel::cadconv {

/// Translates a SPAC file named on the console or by a conversion job.
void spcfrv();

inline constexpr std::string_view spac_patch_keyword = "S,POLES";

struct SpacGrid {
    int rows;
    int poles_per_row;
};

/// The counts on the record line of a patch, which was just read from `input`.
[[nodiscard]] SpacGrid spac_grid(std::string_view line, const platform::TextReader& input);

/// Reads the rows of poles that follow a record line.
void read_spac_poles(platform::TextReader& input, SpacGrid grid,
                     const std::function<void(Vec3)>& take);

}  // namespace fravel::cadconv
