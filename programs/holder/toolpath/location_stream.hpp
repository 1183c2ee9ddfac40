#pragma once

#include <cstdint>
#include <optional>

#include "programs/holder/toolpath/toolpath_file.hpp"

namespace fravel::holder {

/// The Points at which a toolpath is tested: its locations without the markers, and between them
/// interpolated Points about one tolerance apart. Prints thirty progress marks on the way.
class LocationStream {
public:
    LocationStream(ToolpathReader file, std::int64_t location_count, float tolerance);

    /// The first Point; nothing when the toolpath has no location.
    [[nodiscard]] std::optional<Point> first_location();

    /// The Point after the one delivered last; nothing at the end of the toolpath.
    [[nodiscard]] std::optional<Point> next_point();

    /// The number of Points delivered.
    [[nodiscard]] std::int64_t tested() const { return tested_; }

private:
    /// The next location of the file that is no marker.
    std::optional<Point> next_location();

    ToolpathReader file_;
    std::int64_t progress_step_;
    float tolerance_;
    std::int64_t lines_read_ = 0;
    std::int64_t tested_ = 0;

    // The move being delivered.
    Vec3 from_;
    Point to_;
    std::int64_t steps_ = 0;
    std::int64_t steps_taken_ = 0;
};

}  // namespace fravel::holder
