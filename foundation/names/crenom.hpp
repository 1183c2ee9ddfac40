// The names of a toolpath's files. Toolpath n + 10000 m is variant m of toolpath n, shown "n.m";
// toolpath 0 is the current tool, whose files have no number and lie in the temporary directory.
#pragma once

#include <string>
#include <string_view>

namespace fravel::foundation {

/// The toolpath's number as file names show it: "", "12" or "12.3".
[[nodiscard]] std::string crenom_number(int toolpath);

/// The bare file name, such as "outil12.3.par".
[[nodiscard]] std::string crenom_file(int toolpath, std::string_view extension);

/// The expanded full name of the file.
[[nodiscard]] std::string crenom_path(int toolpath, std::string_view extension);

/// The toolpath that a file name carries; 0 when it carries none.
[[nodiscard]] int crenom_parse(std::string_view name);

}  // namespace fravel::foundation
