/*
 * Writes point lists to three tagged binary files and, if keeps_trace_ is set, to one unformatted
 * trace as well. A group is opened and ended in all three files, while each list in between goes
 * to one of them, split into polylines. The trace takes the lists in the order of the calls,
 * whichever file they are for.
 */
#include "programs/flatfin/results.hpp"

#include <cmath>
#include <cstddef>
#include <string_view>

#include "foundation/names/forfile.hpp"
#include "foundation/records/fichbin.hpp"
#include "programs/flatfin/contour/point_list.hpp"
#include "support/text/fichfuns.hpp"

namespace fravel::flatfin {
namespace {

constexpr std::string_view trace_name = "$TMP/up.tmp";

constexpr char group_start_tag = 'n';
constexpr char group_end_tag = 'e';
constexpr char polyline_start_tag = 'd';
constexpr char polyline_end_tag = 'f';

constexpr float polyline_end_value = 0.01F;

platform::UnformattedWriter create_trace(std::string_view name) {
    platform::UnformattedWriter trace = support::ouvunf_create(name);
    trace.write(pen_up, separator);
    return trace;
}

support::TaggedFile create_result(std::string_view name) {
    return support::nbin_open(foundation::ff_resolve_f(name).text, support::TaggedMode::create);
}

// Compared per axis: gaps of 0.0008 in both x and y still count as a repeat, though the points lie
// 0.0011 apart.
bool repeats(Vec2 point, Vec2 written) {
    constexpr double same_point = 0.001;
    const Vec2d gap = point - written;
    return std::abs(gap.x) <= same_point && std::abs(gap.y) <= same_point;
}

}  // namespace

Results::Results()
    : keeps_trace_(support::exific("vosk.ry")),
      trace_(create_trace(trace_name)),
      files_{create_result("$TMP/plans.bin"), create_result("$TMP/contour.bin"),
             create_result("$TMP/matiere.bin")} {}

void Results::begin_group(float height) {
    height_ = height;
    for (support::TaggedFile& file : files_) file.nbin_write(group_start_tag, height_, 1);
}

// Repeats the height set by begin_group, which must therefore come first.
void Results::end_group() {
    for (support::TaggedFile& file : files_) file.nbin_write(group_end_tag, height_, 1);
}

void Results::write(ResultFile file, std::span<const Vec2> list, Direction direction) {
    if (direction == Direction::forwards) {
        write_in_order(file, list);
    } else {
        write_in_order(file, reversed(list));
    }
}

void Results::write_in_order(ResultFile file, std::span<const Vec2> list) {
    // The values of ResultFile must follow the order in which the constructor fills files_.
    support::TaggedFile& tagged = files_[static_cast<std::size_t>(file)];
    Vec2 written = pen_up;
    Polyline points;
    for (const Polyline& polyline : split_pieces(list)) {
        tagged.nbin_write(polyline_start_tag, file == ResultFile::rest ? 0 : 1);
        points.clear();
        for (const Vec2 point : polyline) {
            // Measured from the last point kept: of x = 0, 0.0006 and 0.0012 at equal y, only the
            // middle one is dropped.
            if (repeats(point, written)) continue;
            points.push_back(point);
            written = point;
        }
        tagged.write_points(points);
        tagged.nbin_write(polyline_end_tag, polyline_end_value);
    }
    if (!keeps_trace_) return;
    // The trace keeps the repeated points that the tagged file drops.
    for (const Vec2 entry : list) trace_.write(entry, height_);
}

void Results::close() {
    trace_.close();
    // The constructor creates the trace in either case, so an unwanted one is removed here, once
    // closed.
    if (!keeps_trace_) static_cast<void>(foundation::fb_delete_f(trace_name));
    for (support::TaggedFile& file : files_) file.nbin_close();
}

void dump_points(std::span<const Vec2> list) {
    platform::UnformattedWriter dump = create_trace("$TMP/dump.tmp");
    for (const Vec2 entry : list) dump.write(Vec3(entry, 0));
    dump.close();
}

}  // namespace fravel::flatfin
