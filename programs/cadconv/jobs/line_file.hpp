#pragma once

#include <initializer_list>
#include <string_view>

namespace fravel::cadconv {

/// Writes a small file of lines ended by CR LF, under a name that is already expanded.
void write_line_file(std::string_view name, std::initializer_list<std::string_view> lines);

}  // namespace fravel::cadconv
