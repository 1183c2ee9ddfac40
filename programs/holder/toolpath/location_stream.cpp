/*
 * Turns a toolpath into a sequence of test points by cutting each move between two locations into
 * steps. `first_location` must be called first, because it sets the place from which the first
 * move starts; `next_point` then walks along the current move and reads another location once its
 * steps are used up. Both draw on `next_location`, which drops markers and prints progress.
 */
#include "programs/holder/toolpath/location_stream.hpp"

#include <algorithm>
#include <utility>

#include "platform/os/console.hpp"
#include "programs/holder/grids/grid.hpp"

namespace fravel::holder {
namespace {

constexpr int progress_marks = 30;

}  // namespace

// With fewer than 30 locations the division gives 0, and `next_location` would then take a
// remainder by 0.
LocationStream::LocationStream(ToolpathReader file, std::int64_t location_count, float tolerance)
    : file_(std::move(file)),
      progress_step_(std::max<std::int64_t>(location_count / progress_marks, 1)),
      tolerance_(tolerance) {}

std::optional<Point> LocationStream::first_location() {
    const std::optional<Point> location = next_location();
    if (location) {
        to_ = *location;
        tested_ = 1;
    }
    return location;
}

std::optional<Point> LocationStream::next_point() {
    if (steps_taken_ >= steps_) {
        const std::optional<Point> location = next_location();
        if (!location) return std::nullopt;
        from_ = std::exchange(to_, *location).position;
        steps_ = whole_steps(distance(from_, to_.position), tolerance_);
        steps_taken_ = 0;
    }

    ++tested_;
    // The end is returned as it was read, not interpolated; a move of 0 steps still delivers it.
    if (++steps_taken_ >= steps_) return to_;
    // From the move's two ends: steps that are added up drift off a long move.
    const double fraction = static_cast<double>(steps_taken_) / static_cast<double>(steps_);
    return Point{.position = Vec3(lerp(from_, to_.position, fraction)), .code = to_.code};
}

std::optional<Point> LocationStream::next_location() {
    while (const std::optional<Location> location = file_.read_location_d()) {
        if (++lines_read_ % progress_step_ == 0) {
            platform::console_write("*");
            platform::console_flush();
        }
        if (location->is_marker()) continue;
        return Point{Vec3(location->position), location->code, /*interpolated=*/false};
    }
    return std::nullopt;
}

}  // namespace fravel::holder
