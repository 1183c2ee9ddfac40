/*
 * Lets a point pass when it is clear of the separators' range, and otherwise ends the run with a
 * message about one coordinate.
 */
#include "support/run/far_part.hpp"

#include <utility>

#include "foundation/space/separator.hpp"
#include "platform/io/text.hpp"
#include "support/run/errfuns.hpp"

namespace fravel::support {
namespace {

/// The name and the value of the first coordinate that reaches the separators' range.
std::pair<char, double> far_coordinate(Vec3d point) {
    if (!is_clear_of_separators(point.x)) return {'x', point.x};
    if (!is_clear_of_separators(point.y)) return {'y', point.y};
    // Reached by elimination: the caller has already found the point not clear, so z is at fault
    // when x and y are not. If several are, the first is named.
    return {'z', point.z};
}

}  // namespace

void require_clear_of_separators(std::string_view routine, std::string_view entity, int number,
                                 Vec3d point) {
    if (is_clear_of_separators(point)) return;
    const auto [axis, coordinate] = far_coordinate(point);
    errfat(routine, platform::format_text("%s %d reaches %c = %.0f mm: a part, scale included, "
                                          "must lie between %.0f and %.0f mm in x, y and z",
                                          entity, number, axis, coordinate,
                                          -farthest_part_coordinate, farthest_part_coordinate));
}

}  // namespace fravel::support
