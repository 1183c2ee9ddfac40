// Single lines of a surface file: headers, integers and reals. Each read starts on a new line.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "foundation/space/vec.hpp"
#include "platform/io/text_file.hpp"
#include "surface/shapes/entity.hpp"
#include "surface/shapes/range.hpp"

namespace fravel::surface {

/// The next header, with a count of 0 made 1 and a surface of type 1 made type 2; nothing at the
/// end of the file. A header that is unreadable or cut off ends the run with an error report.
[[nodiscard]] std::optional<EntityHeader> li15(platform::TextReader& file);

/// The next header as written; nothing at the end of the file. An unreadable one is fatal.
[[nodiscard]] std::optional<EntityHeader> litete(platform::TextReader& file);

/// Shows the line read last on the console.
void ecrlig(platform::TextReader& file);

/// Reads integers; fatal, with the line shown, when they are not there. So are the next six.
[[nodiscard]] std::vector<int> liints(platform::TextReader& file, int count);

/// Reads reals.
[[nodiscard]] std::vector<float> lirels(platform::TextReader& file, int count);

/// Reads one integer.
[[nodiscard]] int liint1(platform::TextReader& file);

/// Reads two integers.
[[nodiscard]] std::array<int, 2> liint2(platform::TextReader& file);

/// Reads one real.
[[nodiscard]] float lirel1(platform::TextReader& file);

/// Reads two reals.
[[nodiscard]] Range lirel2(platform::TextReader& file);

/// Reads three reals.
[[nodiscard]] Vec3 lirel3(platform::TextReader& file);

}  // namespace fravel::surface
