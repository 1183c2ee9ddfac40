// The letters that names match in either case: one table for every host, so that a name and a
// pattern fold alike wherever the programs run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fravel::platform {

/// One character of a name in UTF-8: a code point, or a byte that begins no character, which then
/// stands for itself alone and matches only itself.
struct NameCharacter {
    std::uint32_t unit;  ///< The code point, or a value past the last one that tells the byte.
    std::size_t length;  ///< Bytes that it takes, at least 1.
};

/// The character at the start of `text`, which must not be empty.
[[nodiscard]] NameCharacter first_character(std::string_view text);

/// The capital of a letter that names match in either case, as in the file names of Windows;
/// every other character itself.
[[nodiscard]] std::uint32_t name_capital(std::uint32_t unit);

/// Whether two names are one where case does not count: in UTF-8, a letter of the Latin script
/// matches its other case as on Windows, and every other character only itself.
[[nodiscard]] bool same_name_in_any_case(std::string_view a, std::string_view b);

}  // namespace fravel::platform
