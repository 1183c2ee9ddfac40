#include "programs/holder/toolpath/extension.hpp"

#include <limits>
#include <optional>
#include <utility>

#include "platform/io/stop.hpp"
#include "programs/holder/toolpath/toolpath_file.hpp"

namespace fravel::holder {
namespace {

constexpr double endless = std::numeric_limits<double>::infinity();

/// Places nearer to each other than this are one place in the file.
constexpr double resolution = 0.0005;

/// The length of the move between two locations.
double distance_d(const Location& from, const Location& to) {
    return distance(from.position, to.position);
}

/// A walk along the moves of a toolpath file.
class Moves {
public:
    explicit Moves(std::string_view name)
        : file_(open(name)), from_(file_.read_location_d()), to_(file_.read_location_d()) {}

    [[nodiscard]] const ToolpathHeader& header() const { return file_.header(); }
    [[nodiscard]] bool ended() const { return !to_; }
    [[nodiscard]] bool in_run() const { return to_ && to_->code != break_code; }
    [[nodiscard]] bool in_gap() const { return to_ && to_->code == break_code; }
    [[nodiscard]] const Location& from() const { return *from_; }
    [[nodiscard]] const Location& to() const { return *to_; }

    void advance() { from_ = std::exchange(to_, file_.read_location_d()); }

private:
    static platform::TextReader open(std::string_view name) {
        std::optional<platform::TextReader> file = platform::TextReader::open(name);
        if (!file) throw platform::IoError(name, "cannot be opened");
        return std::move(*file);
    }

    ToolpathReader file_;
    std::optional<Location> from_;
    std::optional<Location> to_;
};

/// The part of a gap that stays uncut, as distances along the path from the gap's start, and the
/// codes with which the rest is cut.
struct Uncut {
    double start = -endless;
    double end = endless;
    int code_before = break_code;
    int code_after = break_code;

    /// The code of a move that arrives at that distance.
    [[nodiscard]] int code_at(double along) const {
        if (along <= start + resolution) return code_before;
        return along <= end + resolution ? break_code : code_after;
    }
};

/// Walks to the end of the gap and returns its length along the path.
double gap_distance(Moves& moves) {
    double length = 0;
    for (; moves.in_gap(); moves.advance()) length += distance_d(moves.from(), moves.to());
    return length;
}

/// Walks through the next gap and decides what of it stays uncut.
Uncut survey_gap(Moves& scout, double overlap) {
    while (scout.in_run()) scout.advance();
    Uncut uncut{.code_before = scout.from().code};
    if (uncut.code_before != break_code) uncut.start = overlap;

    const double length = gap_distance(scout);
    if (scout.ended()) return uncut;

    uncut.code_after = scout.to().code;
    uncut.end = length - overlap;
    if (length <= overlap) uncut.start = uncut.end = -endless;
    if (uncut.end <= uncut.start + resolution) uncut.end = uncut.start;
    return uncut;
}

void copy_gap(Moves& moves, const Uncut& uncut, platform::TextWriter& output) {
    for (double along = 0; moves.in_gap(); moves.advance()) {
        const double length = distance_d(moves.from(), moves.to());
        const auto insert_if_inside = [&](double boundary) {
            const double ahead = boundary - along;
            if (ahead <= resolution || ahead >= length - resolution) return;
            const Vec3d position = lerp(moves.from().position, moves.to().position, ahead / length);
            write_location_d(output, {position, uncut.code_at(boundary)});
        };
        insert_if_inside(uncut.start);
        if (uncut.end > uncut.start) insert_if_inside(uncut.end);
        along += length;
        write_location_d(output, {moves.to().position, uncut.code_at(along)});
    }
}

}  // namespace

// Where the overlap before a run begins is known only at the end of the gap, which may be most of
// the file. A second reader therefore walks one gap ahead, and nothing is kept in memory.
void extend_colliding_runs(std::string_view name, platform::TextWriter& output, double overlap) {
    Moves moves(name);
    Moves scout(name);
    write_header(output, moves.header());
    if (moves.ended()) return;

    write_location_d(output, {moves.from().position, moves.to().code});
    while (!moves.ended()) {
        for (; moves.in_run(); moves.advance()) write_location_d(output, moves.to());
        copy_gap(moves, survey_gap(scout, overlap), output);
    }
}

}  // namespace fravel::holder
