#include "programs/flatfin/levels/sweeps.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "foundation/space/separator.hpp"
#include "platform/io/text.hpp"
#include "programs/flatfin/contour/point_list.hpp"
#include "programs/flatfin/contour/shell_sort.hpp"
#include "programs/flatfin/failures.hpp"
#include "support/text/fichfuns.hpp"

namespace fravel::flatfin {
namespace {

using platform::format_text;
using platform::ReadStatus;

/// Heights this close are one level, and run ends this close one point.
constexpr double same_place = 0.02;

/// The points between two closing records, of which only the first and the last count.
struct Run {
    Vec2 start;
    Vec2 end;
    float height;
};

/// Whether a line is a point beyond doubt: three reals of at most four whole digits and without an
/// exponent, then an integer, with blanks between them.
bool is_plain_point(std::string_view line) {
    std::size_t at = 0;
    const auto pass = [&](char c) {
        if (at == line.size() || line[at] != c) return false;
        ++at;
        return true;
    };
    const auto pass_digits = [&] {
        const std::size_t first = at;
        while (at < line.size() && platform::is_digit(line[at])) ++at;
        return at - first;
    };
    for (int value = 1;; ++value) {
        while (pass(' ')) continue;
        pass('-');
        const std::size_t whole_digits = pass_digits();
        if (whole_digits == 0 || whole_digits > 4) return false;
        if (value == 4) return at == line.size() || pass(' ');
        if (pass('.')) pass_digits();
        if (!pass(' ')) return false;
    }
}

class SweepFile {
public:
    explicit SweepFile(std::string_view name) : name_(name), file_(open(name)) {
        float real = 0;
        int integer = 0;
        if (file_.try_read(real, integer, integer, integer) != ReadStatus::ok) {
            refuse("a header of one real and three integers");
        }
    }

    /// Nothing at the end of the file: points that no record closes belong to no run.
    std::optional<Run> next_run() {
        std::optional<Run> run;
        while (read_record()) {
            if (is_separator(record_)) {
                if (run) return run;
            } else if (run) {
                run = Run{run->start, record_.xy(), record_.z};
                skip_inner_points();
            } else {
                run = Run{record_.xy(), record_.xy(), record_.z};
            }
        }
        return std::nullopt;
    }

private:
    static platform::TextReader open(std::string_view name) {
        auto file = support::ouvseq(format_text("$FRVZONE/%s", name));
        if (!file) fail(Failure::sweep_file, format_text("%s: cannot open the sweep file", name));
        return *std::move(file);
    }

    /// False at the end of the file.
    bool read_record() {
        platform::ListInput input(file_);
        int unused = 0;
        if (input.read(record_.x) == ReadStatus::end_of_file) return false;
        if (input.read(record_.y, record_.z, unused) != ReadStatus::ok || input.skipped_a_value()) {
            refuse("three reals and an integer");
        }
        if (!is_separator(record_) && !is_plausible(record_)) refuse("coordinates below a million");
        return true;
    }

    /// Goes on to the last of the plain points that follow. A file that holds every point of its
    /// runs has millions of them, whose values are of no use.
    void skip_inner_points() {
        bool met_one = false;
        while (is_plain_point(file_.next_line().value_or(""))) met_one = true;
        file_.backspace();
        if (met_one) file_.backspace();
    }

    [[noreturn]] void refuse(std::string_view expected) const {
        const auto line = std::max<std::int64_t>(file_.line_number(), 1);
        fail(Failure::sweep_file, format_text("%s, line %d: expected %s", name_, line, expected));
    }

    std::string_view name_;
    platform::TextReader file_;
    Vec3 record_;
};

/// The heights of the levels, which lie `same_place` apart or more.
class LevelTable {
public:
    /// The level found first of those that are close to a height, or else a new one.
    float level_for(float height) {
        auto first_found = order_found_.end();
        auto level = order_found_.lower_bound(height - same_place);
        for (; level != order_found_.end() && level->first <= height + same_place; ++level) {
            if (std::abs(level->first - height) >= same_place) continue;
            if (first_found == order_found_.end() || level->second < first_found->second) {
                first_found = level;
            }
        }
        if (first_found != order_found_.end()) return static_cast<float>(first_found->first);

        order_found_.emplace(height, heights_.size());
        heights_.push_back(height);
        return height;
    }

    [[nodiscard]] std::vector<float> from_top() const {
        std::vector<float> sorted = heights_;
        trishell(sorted);
        std::ranges::reverse(sorted);
        return sorted;
    }

private:
    std::map<double, std::size_t> order_found_;
    std::vector<float> heights_;
};

/// The runs of both files in their order, each at the height of its level.
struct RunTable {
    std::deque<Run> runs;
    LevelTable levels;

    /// A run that starts where the last one ended continues it.
    void add(Run run) {
        if (!runs.empty() && agree(run.start, runs.back().end, same_place) &&
            std::abs(double{run.height} - runs.back().height) < same_place) {
            run.start = runs.back().start;
            runs.pop_back();
        }
        runs.push_back({run.start, run.end, levels.level_for(run.height)});
    }
};

/// The distance between the lines of two successive runs of x.res, or 0 when it is no sweep step.
float step_between(const Run& previous, const Run& run) {
    const double gap = std::abs(double{run.start.x} - previous.end.x);
    return gap > 0.01 && gap < 1.2 ? static_cast<float>(gap) : 0;
}

std::vector<SweptLevel> sorted_into_levels(const RunTable& table, std::size_t x_run_count) {
    std::vector<SweptLevel> levels;
    for (const float height : table.levels.from_top()) levels.push_back({height, {}});
    for (std::size_t i = 0; i < table.runs.size(); ++i) {
        const Run& run = table.runs[i];
        RunEnds& ends =
            std::ranges::lower_bound(levels, run.height, std::greater(), &SweptLevel::height)->ends;
        std::vector<Vec2>& sweep = i < x_run_count ? ends.x_sweep : ends.y_sweep;
        sweep.insert(sweep.end(), {run.start, run.end});
    }
    std::erase_if(levels, [](const SweptLevel& level) { return is_separator(level.height); });
    return levels;
}

}  // namespace

Sweeps read_sweeps() {
    RunTable table;
    float step = 0;
    for (SweepFile file("x.res"); const std::optional<Run> run = file.next_run();) {
        if (step == 0 && !table.runs.empty()) step = step_between(table.runs.back(), *run);
        table.add(*run);
    }
    const std::size_t x_run_count = table.runs.size();
    for (SweepFile file("y.res"); const std::optional<Run> run = file.next_run();) table.add(*run);
    return {step, 2 * table.runs.size(), sorted_into_levels(table, x_run_count)};
}

}  // namespace fravel::flatfin
