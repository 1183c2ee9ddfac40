// The three result files in $TMP, and the trace of all that goes into them.
#pragma once

#include <array>
#include <span>

#include "foundation/space/vec.hpp"
#include "platform/io/unformatted_file.hpp"
#include "support/containers/nurbsbin.hpp"

namespace fravel::flatfin {

enum class ResultFile {
    passes,      ///< plans.bin
    boundaries,  ///< contour.bin
    rest,        ///< matiere.bin
};

enum class Direction { forwards, backwards };

class Results {
public:
    /// Creates the files anew.
    Results();

    /// Bracket an island group in all three files.
    void begin_group(float height);
    void end_group();

    /// Writes the polylines of a list with separators, without points repeated within 0.001.
    void write(ResultFile file, std::span<const Vec2> list, Direction direction);

    /// The trace $TMP/up.tmp is filled, and stays, only when vosk.ry lies in the current directory.
    void close();

private:
    void write_in_order(ResultFile file, std::span<const Vec2> list);

    bool keeps_trace_;
    platform::UnformattedWriter trace_;
    std::array<support::TaggedFile, 3> files_;
    float height_ = 0;
};

/// A debugging aid: writes a list to $TMP/dump.tmp in the layout of the trace, at height 0.
void dump_points(std::span<const Vec2> list);

}  // namespace fravel::flatfin
