/*
 * Exercises the toolpath code on small files: a test writes a path to "in", streams or rewrites
 * it, and compares the points or the files read back with a table of expected ones. File names are
 * reused from case to case, so a case writes its input before it opens a stream, and closes an
 * output before reading it. The last two tests cover the lengthening of cut runs, first on
 * hand-made paths and then on random ones measured by length alone.
 */
#include <limits>
#include <random>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/space/box.hpp"
#include "foundation/space/segment.hpp"
#include "platform/io/stop.hpp"
#include "programs/holder/collision/passes.hpp"
#include "programs/holder/files/formfile.hpp"
#include "programs/holder/toolpath/extension.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"
#include "tests/kit/toolpaths.hpp"

namespace fravel::holder {
namespace {

using kit::uncut;
using platform::TextWriter;

/// A path along the x axis: x and the code of each location.
using Line = std::vector<std::pair<double, int>>;

void write_line(const Line& line) {
    kit::Toolpath path;
    for (const auto& [x, code] : line) path.locations.push_back({{x, 0, 0}, code});
    kit::write_toolpath("in", path);
}

Line read_line(const std::string& name) {
    Line line;
    for (const auto& [position, code] : kit::read_toolpath(name).locations) {
        // Only x and the code are kept, so a stray y or z in an output goes unnoticed here.
        line.emplace_back(position.x, code);
    }
    return line;
}

LocationStream open_stream(float tolerance) {
    constexpr int too_many_for_progress_marks = 1'000'000;
    // Far above the points of the longest path here, about 158,000.
    return {ToolpathReader(platform::TextReader::open("in").value()), too_many_for_progress_marks,
            tolerance};
}

std::vector<Point> points_of(std::string_view text, float tolerance) {
    kit::write_file("in", text);
    LocationStream stream = open_stream(tolerance);
    std::vector<Point> points;
    // first_location() must come before next_point(); an unreadable line throws out of this loop,
    // which the table of bad texts relies on.
    for (auto point = stream.first_location(); point; point = stream.next_point()) {
        points.push_back(*point);
    }
    // Without a judge to pass points over, each point handed out counts as tested.
    EXPECT_EQ(stream.tested(), std::ssize(points));
    return points;
}

void extend(double overlap) {
    TextWriter output = TextWriter::create("out").value();
    extend_colliding_runs("in", output, overlap);
    output.close();
}

class Toolpaths : public testing::Test {
    kit::Scratch scratch_;
};

// The first line is a header, not a location. The line of 999999.000 values yields no point and
// does not break the move around it. That move, 10 long at a tolerance of 0.1, gives 101 points
// with both ends, and the last move of 0.19 gives only its end: 102 in all. Tabs, CR LF and blank
// lines at the end are accepted.
TEST_F(Toolpaths, MovesAreDensifiedAcrossMarkersWithTheCodeOfTheirEnd) {
    const std::vector<Point> points = points_of(
        "0 1 0 0\n"
        "2 0 3 5\r\n"
        "999999.000999999.000999999.000     0\n"
        "  2.0\t10.000  3.0    6\n"
        "2 10.19 3 7\n"
        "\n  \r\n",
        0.1F);
    ASSERT_EQ(points.size(), 102U);
    for (int i = 0; i <= 100; ++i) {
        EXPECT_EQ(points[i].position, Vec3(i / 10.0, 2, 3));
        EXPECT_EQ(points[i].code, i == 0 ? 5 : 6);
        // Only points 0 and 100 stand in the file; the 99 between them are made up.
        EXPECT_EQ(points[i].interpolated, i % 100 != 0);
    }
    EXPECT_FALSE(points.back().interpolated);
}

// The second move is about 3162 long, so a step of 0.02 gives some 158,000 points. Rounding errors
// that added up from step to step would show as drift off the segment.
TEST_F(Toolpaths, PointsStayOnALongMove) {
    const std::vector<Point> points = points_of("0 0 0 0\n1000 2000 0 1\n4000 3000 0 1\n", 0.02F);
    ASSERT_GT(points.size(), 150'000U);
    double drift = 0;
    for (const Point& point : points) {
        drift =
            std::max(drift, Segment3{{1000, 2000, 0}, {4000, 3000, 0}}.distance_to(point.position));
    }
    EXPECT_LT(drift, 0.0005);
}

// The number expected is that of the first bad line, counted from 1 with the header. A blank line
// is bad once a value follows it, a lone CR ends no line, and a run of zero bytes is unreadable
// content rather than the end, even when nothing follows.
TEST_F(Toolpaths, AnUnreadableLineIsNeverTakenForTheEnd) {
    const std::string lost(74, '\0');
    const std::pair<std::string, int> cases[] = {
        {"", 1},
        {"0 0 0\n1 2 3 4\n", 1},
        {"0 0 0 0\r1 2 3 4\r5 6 7 8\r", 1},
        {"0 0 0 0\n1 2 3\n4\n", 2},
        {"0 0 0 0\n1 2 3 4\n\n\n1 2 3 4\n", 3},
        {"0 0 0 0\n1 2 3 4\n1 2 3", 3},
        {"0 0 0 0\n1 nan 3 4\n", 2},
        {"0 0 0 0\ninf 2 3 4\n", 2},
        {"0 0 0 0\n1 2 -1e6 4\n", 2},
        {"0 0 0 0\n1 ***** 3 4\n", 2},
        {"0 0 0 0\n1.000100000.000 3.000 4\n", 2},
        {"0 0 0 0\n1 2 3 4 5 6 7 8\n", 2},
        {"0 0 0 0\n1 2 3 4\n" + lost, 3},
        {"0 0 0 0\n" + lost + "1 2 3 4\n", 2},
    };
    for (const auto& [text, line] : cases) {
        try {
            points_of(text, 1);
            // Reached only if the text was read to its end without an exception.
            ADD_FAILURE() << text;
        } catch (const UnreadableLine& unreadable) {
            EXPECT_EQ(unreadable.number, line) << text;
        }
    }
}

// 1e-400 lies below the smallest double, so a conversion may report a range error; it must pass as
// zero in the header and in a location alike. The negative one may come out as -0, which compares
// equal to 0.
TEST_F(Toolpaths, AValueTooSmallForARealIsZero) {
    const std::vector<Point> points = points_of("1e-400 0 0 0\n1e-400 2 -3e-999 4\n", 1);
    ASSERT_EQ(points.size(), 1);
    EXPECT_EQ(points[0].position, Vec3d(0, 2, 0));
}

// The header is left out, so three lines of 38 bytes give 2. A last line without its CR LF still
// counts, a blank line at the end does not, and the last case has a header shorter than its
// locations.
TEST_F(Toolpaths, LocationsAreCountedByTheLengthOfTheFirstLine) {
    const std::string line = "     0.000         0         0     0\r\n";
    const std::pair<std::string, int> cases[] = {{line + line + line, 2},
                                                 {line + line + line.substr(0, 36), 2},
                                                 {line, 0},
                                                 {"0 0 0 0 \n" + line + line + "\n", 2}};
    for (const auto& [text, count] : cases) {
        kit::write_file("in", text);
        EXPECT_EQ(count_locations("in"), count) << text;
    }
}

/// The values of each record of the file, as a reader by record number finds them. It reads them
/// backwards, so that each is found by its number alone.
std::vector<std::vector<double>> records_of(const std::string& name) {
    FormFiles files;
    EXPECT_EQ(files.Opendf(0, name, "%f %f %f %d"), DF_OK);
    std::vector<std::vector<double>> records;
    // Holds only if all lines have the same length; one longer line would shift the records after
    // it.
    const auto count = static_cast<std::int64_t>(kit::read_file(name).size()) / files.Rlendf(0);
    for (std::int64_t record = count; record >= 1; --record) {
        const FormRecord read = files.Readdf(0, record);
        EXPECT_EQ(read.status, DF_OK);
        std::vector<double> values;
        for (const FormValue& value : read.values) {
            // Codes become doubles so that a record compares as one vector.
            values.push_back(std::holds_alternative<int>(value) ? std::get<int>(value)
                                                                : std::get<double>(value));
        }
        // Inserting in front restores the order of the file.
        records.insert(records.begin(), values);
    }
    return records;
}

// The fields are 10, 10, 10 and 6 wide. As y, -99999.999 would fill its field and touch x; with
// two decimals it rounds to -100000.00, again 10 characters, so it is written with one, as
// -100000.0.
TEST_F(Toolpaths, EveryLineKeepsItsLengthAndItsValuesApart) {
    // A value that would touch the one before it gives up decimals; the first needs no blank.
    const struct {
        Vec3d position;
        int code;
        std::string line;
        // What a reader gets back, which differs from the position where decimals were given up.
        Vec3d read;
    } cases[] = {
        {{0.25, -2, 3}, uncut, "     0.250    -2.000     3.000 -1005", {0.25, -2, 3}},
        {{-12345.678, -12345.678, -12345.678},
         99999,
         "-12345.678 -12345.68 -12345.68 99999",
         {-12345.678, -12345.68, -12345.68}},
        {{123456.789, 123456.789, 123456.7894},
         -9999,
         "123456.789 123456.79 123456.79 -9999",
         {123456.789, 123456.79, 123456.79}},
        {{-99999.999, -99999.999, 99999.999},
         0,
         "-99999.999 -100000.0 99999.999     0",
         {-99999.999, -100000, 99999.999}},
        {{999999.999, -9999.999, -999999.94},
         1,
         "999999.999 -9999.999 -999999.9     1",
         {999999.999, -9999.999, -999999.9}},
    };
    TextWriter file = TextWriter::create("out").value();
    write_header(file, {-99999.999, 0, 999999999, 99999});
    for (const auto& each : cases) write_location_d(file, {each.position, each.code});
    file.close();

    std::vector<std::string> lines = {"-99999.999         0 999999999 99999"};
    std::vector<std::vector<double>> records = {{-99999.999, 0, 999999999, 99999}};
    for (const auto& each : cases) {
        lines.push_back(each.line);
        records.push_back({each.read.x, each.read.y, each.read.z, static_cast<double>(each.code)});
    }
    EXPECT_EQ(kit::lines_of(kit::read_file("out")), lines);
    EXPECT_EQ(records_of("out"), records);
}

// Six characters of code leave no room for the blank. 999999.996 as y has no room for three
// decimals and rounds to a million with fewer, which is refused just as 1e6 is.
TEST_F(Toolpaths, AValueThatFitsNoWayIsRefused) {
    const Location refused[] = {
        {{1, 2, 3}, 100000},
        {{1, 2, 3}, -10000},
        {{1, 999999.996, 3}, 0},
        {{-999999.9996, 2, 3}, 0},
        {{1, 2, 1e6}, 0},
        {{1e6, 2, 3}, 0},
        {{1, std::numeric_limits<double>::quiet_NaN(), 3}, 0},
    };
    const ToolpathHeader refused_headers[] = {
        {1e6, 0, 0, 0}, {0, 0, -100000000, 0}, {0, 0, 0, 100000}};
    TextWriter file = TextWriter::create("out").value();
    write_header(file, {});
    for (const Location& location : refused) {
        EXPECT_THROW(write_location_d(file, location), platform::IoError) << location.code;
    }
    for (const ToolpathHeader& header : refused_headers) {
        EXPECT_THROW(write_header(file, header), platform::IoError) << header.second_integer;
    }
    // Still works after the refusals, and the file then holds just the header and this line: a
    // refused line leaves no part of itself behind.
    write_location_d(file, {{1, 2, 3}, 4});
    file.close();
    EXPECT_EQ(kit::read_file("out"),
              "     0.000         0         0     0\n     1.000     2.000     3.000     4\n");
}

// A code belongs to the move that ends at its location. With a collision from 3 to 7 and steps of
// 1, the last free point is 2 and the next free one 8: the safe file cuts up to 2 and again from
// 8, the colliding file cuts from 2 to 8. Each stretch is thus cut in exactly one file, and both
// files hold the whole path.
TEST_F(Toolpaths, EachFileCutsItsOwnMovesUpToTheBoundaryPoints) {
    const struct {
        Interval collides;
        Line safe;
        Line colliding;
    } cases[] = {
        {{3, 7},
         {{0, 1}, {2, 2}, {3, uncut}, {5, uncut}, {7, uncut}, {8, uncut}, {10, 3}, {11, 4}},
         {{0, uncut}, {2, uncut}, {5, 2}, {7, 3}, {8, 3}, {10, uncut}, {11, uncut}}},
        {{10, 10},
         {{0, 1}, {5, 2}, {9, 3}, {10, uncut}, {11, uncut}},
         {{0, uncut}, {5, uncut}, {9, uncut}, {10, 3}, {11, 4}}},
        {{0, 0},
         {{0, uncut}, {1, uncut}, {5, 2}, {10, 3}, {11, 4}},
         {{0, 1}, {1, 2}, {5, uncut}, {10, uncut}, {11, uncut}}},
    };
    write_line({{0, 1}, {5, 2}, {10, 3}, {11, 4}});
    for (const auto& each : cases) {
        const auto test = [&](Vec3 point) {
            return each.collides.contains(point.x) ? Verdict::colliding : Verdict::free;
        };
        TextWriter safe = TextWriter::create("safe").value();
        TextWriter colliding = TextWriter::create("colliding").value();
        write_header(safe, {});
        write_header(colliding, {});
        // Opened anew for each case, since a stream runs through its path once.
        LocationStream path = open_stream(1);
        write_both_toolpaths(path, {test, 1}, safe, colliding);
        safe.close();
        colliding.close();
        EXPECT_EQ(read_line("safe"), each.safe);
        EXPECT_EQ(read_line("colliding"), each.colliding);
    }
}

// After a coarse_free verdict at 0 the locations 6, 12 and 16 are skipped, and 16.25 is the first
// far enough away to be tested. Its plain free verdict spares nothing, so 22 is tested too; 15
// lies only 7 from 22 and is skipped.
TEST_F(Toolpaths, PointsNearACoarseFreeOneGoUntested) {
    write_line({{0, 1}, {6, 1}, {12, 1}, {16, 1}, {16.25, 1}, {22, 1}, {15, 1}});
    std::vector<float> tested;
    const Judge judge{[&](Vec3 point) {
                          tested.push_back(point.x);
                          // 16.25 has an exact binary form, so the comparison holds even in single
                          // precision.
                          return point.x == 16.25 ? Verdict::free : Verdict::coarse_free;
                      },
                      5};
    LocationStream path = open_stream(5);
    detect_only(path, judge);
    EXPECT_THAT(tested, testing::ElementsAre(0, 16.25, 22));

    tested.clear();
    TextWriter safe = TextWriter::create("safe").value();
    path = open_stream(5);
    write_safe_toolpath(path, judge, safe);
    // Here 6 is tested as well, and the later locations all lie within 16 of it.
    EXPECT_THAT(tested, testing::ElementsAre(0, 6));
}

// The gap between the two runs is 2 long. At 0.5 the first run grows to 1.5 and the second starts
// at 2.5. At 1.5 they overlap, and the first keeps its code up to 2.5. At 9 the whole gap takes
// the code of the second. Growth stops at the ends of the path, and a single location has no move
// to extend, so nothing is written.
TEST_F(Toolpaths, RunsAreExtendedWithTheirOwnCodes) {
    const Line two_runs{{0, 5}, {1, 5}, {2, uncut}, {3, uncut}, {4, 7}};
    const struct {
        Line input;
        double overlap;
        Line output;
    } cases[] = {
        {two_runs, 0.5, {{0, 5}, {1, 5}, {1.5, 5}, {2, uncut}, {2.5, uncut}, {3, 7}, {4, 7}}},
        {two_runs, 1, {{0, 5}, {1, 5}, {2, 5}, {3, 7}, {4, 7}}},
        {two_runs, 1.5, {{0, 5}, {1, 5}, {2, 5}, {2.5, 5}, {3, 7}, {4, 7}}},
        {two_runs, 9, {{0, 5}, {1, 5}, {2, 7}, {3, 7}, {4, 7}}},
        {{{0, uncut}, {1, uncut}, {2, 7}, {9, uncut}},
         3,
         {{0, uncut}, {1, 7}, {2, 7}, {5, 7}, {9, uncut}}},
        {{{0, uncut}, {8, uncut}, {9, 7}}, 3, {{0, uncut}, {5, uncut}, {8, 7}, {9, 7}}},
        {{{0, 5}}, 1, {}},
    };
    for (const auto& [input, overlap, output] : cases) {
        write_line(input);
        extend(overlap);
        EXPECT_EQ(read_line("out"), output) << overlap;
    }
}

/// The stretches of the path that are cut, each grown by `overlap`, as distances from its start.
std::vector<double> cut_boundaries(const kit::Toolpath& path, double overlap) {
    std::vector<double> boundaries;
    double along = 0;
    for (std::size_t i = 1; i < path.locations.size(); ++i) {
        const double start = std::max(along - overlap, 0.0);
        along += distance(path.locations[i - 1].position, path.locations[i].position);
        if (path.locations[i].code == uncut) continue;
        // A stretch that starts within the one before, or right at its end, lengthens that one.
        // Cut moves from 0 to 1 and from 3 to 4 with an overlap of 0.5 give 0, 1.5, 2.5, 4 and the
        // length 4.
        if (boundaries.empty() || start > boundaries.back()) {
            // The 0 only holds the place of the end, which is set below.
            boundaries.insert(boundaries.end(), {start, 0});
        }
        boundaries.back() = along + overlap;
    }
    // Needs at least one cut move, or there is no last boundary to hold to the path's length.
    boundaries.back() = std::min(boundaries.back(), along);
    boundaries.push_back(along);
    return boundaries;
}

TEST_F(Toolpaths, ExactlyTheOverlapIsAddedAlongAWindingPath) {
    // The fixed seed and the bare generator give the same paths on every platform, which the
    // standard distributions would not.
    std::mt19937 random(8);
    for (int trial = 0; trial < 60; ++trial) {
        // The last path has thousands of locations within one overlap.
        const int count = trial == 59 ? 15'000 : 40;
        kit::Toolpath path{{{{0, 0, 0}, uncut}}};
        for (int i = 1; i <= count; ++i) {
            Vec3d position = path.locations.back().position;
            // Steps run forward along one axis in multiples of 0.1 or 0.001, so a boundary falls
            // on a value that three decimals hold. That is what allows a tolerance of 1e-6.
            position[random() % 3] += i > 40 ? 0.001 : (1 + random() % 40) * 0.1;
            // Location 20 is always cut, as cut_boundaries() needs; the long path also ends in a
            // cut.
            const bool in_run = i == 20 || (i <= 40 ? random() % 5 == 0 : i == count);
            path.locations.push_back({position, in_run ? 3 : uncut});
        }
        kit::write_toolpath("in", path);
        // The odd 0.02 puts boundaries inside the 0.1 steps rather than on a location.
        const double overlap = 0.02 + 0.1 * trial;
        extend(overlap);

        // A point off the path would make the path longer.
        EXPECT_THAT(cut_boundaries(kit::read_toolpath("out"), 0),
                    testing::Pointwise(testing::DoubleNear(1e-6), cut_boundaries(path, overlap)))
            << trial;
    }
}

}  // namespace
}  // namespace fravel::holder
