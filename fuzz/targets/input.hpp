// An input of the fuzzer: files of a work zone, one after the other, each under a line with its
// name. The line end before such a line belongs to no file.
//
//     --- outil7.hld
//     #2 4 40
//     --- outil7.res
//     ...
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fravel::fuzz {

struct InputFile {
    std::string name;  ///< A letter, then letters, digits, "." and "_": never a path.
    std::string bytes;
};

using Input = std::vector<InputFile>;

/// What stands before the first name is dropped.
[[nodiscard]] Input unpack(std::string_view packed);

[[nodiscard]] std::string pack(const Input& input);

}  // namespace fravel::fuzz
