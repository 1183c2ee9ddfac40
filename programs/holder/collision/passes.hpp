// The passes of the target modes: each tests a whole toolpath, and writes after the header what is
// safe, what collides, or both. Every location goes into every file, with its own code where the
// arriving move is to be cut and the break code where not; interpolated Points are added where a
// colliding stretch begins and ends.
#pragma once

#include <functional>

#include "platform/io/text_file.hpp"
#include "programs/holder/collision/detector.hpp"
#include "programs/holder/toolpath/location_stream.hpp"

namespace fravel::holder {

/// How the Points of a pass are judged.
struct Judge {
    std::function<Verdict(Vec3)> test;
    float tolerance = 0;  ///< The step of the fine grids.

    /// Is shown the Points that are taken as free without a test.
    std::function<void(Vec3)> skipped = [](Vec3 /*point*/) {};
};

/// Tests the toolpath and writes nothing.
void detect_only(LocationStream& path, const Judge& judge);

/// Writes the toolpath so that no move that touches a colliding Point is cut.
void write_safe_toolpath(LocationStream& path, const Judge& judge, platform::TextWriter& safe);

/// Writes the toolpath so that only the moves that touch a colliding Point are cut.
void write_colliding_toolpath(LocationStream& path, const Judge& judge,
                              platform::TextWriter& colliding);

/// Writes both in one pass.
void write_both_toolpaths(LocationStream& path, const Judge& judge, platform::TextWriter& safe,
                          platform::TextWriter& colliding);

}  // namespace fravel::holder
