// Whole runs. A run that ends normally vouches for its results, so they must read back and be
// finite.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string_view>
#include <tuple>

#include "fuzz/targets/target.hpp"
#include "programs/cadconv/run.hpp"
#include "programs/edgechain/run.hpp"
#include "programs/facetmk/run.hpp"
#include "programs/flatfin/run.hpp"
#include "programs/holder/run/run.hpp"
#include "programs/surfprep/run.hpp"
#include "support/base/basesurf.hpp"
#include "tests/kit/display_file.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/model_files.hpp"
#include "tests/kit/surface_base.hpp"
#include "tests/kit/sweeps.hpp"
#include "tests/kit/tagged_files.hpp"
#include "tests/kit/tool_files.hpp"
#include "tests/kit/toolpaths.hpp"

namespace fravel::fuzz {
namespace {

using std::ignore;

void require_finite(Vec3d point, const std::string& file) {
    // The sum is finite only if each term is: an infinity stays or, against its opposite, gives
    // NaN.
    if (!std::isfinite(point.x + point.y + point.z)) {
        throw std::domain_error("a number in " + file + " is not finite");
    }
}

/// Runs a program as the front-end does, once the failure before it has been dealt with.
bool succeeds(int (*program)()) {
    kit::remove("erreur.tmp");
    return ends_normally(program);
}

void require_finite(const std::vector<kit::ModelPiece>& model, const std::string& file) {
    for (const kit::ModelPoint& entry : kit::points_of(model)) {
        require_finite(entry.point, file);
        require_finite(entry.normal, file);
    }
}

/// The text files of the directory, by name; record files are left out.
std::map<std::string, std::string> text_files() {
    // Holds copies of the contents, so that a call before a run and one after it can be compared.
    // Subfolders are not searched.
    std::map<std::string, std::string> files;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(".")) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        std::string bytes = kit::read_file(name);
        if (!bytes.starts_with("FRVL")) files.emplace(name, std::move(bytes));
    }
    return files;
}

/// The words of the text that read as numbers in full, and as numbers that are not finite.
std::set<std::string> non_finite_words(std::string_view text) {
    constexpr std::string_view separators = " \t\r\n,;=()";
    std::set<std::string> words;
    for (std::size_t end = 0;;) {
        const std::size_t start = text.find_first_not_of(separators, end);
        if (start == std::string_view::npos) return words;
        end = std::min(text.find_first_of(separators, start), text.size());
        std::string word(text.substr(start, end - start));
        char* rest = nullptr;
        const double value = std::strtod(word.c_str(), &rest);
        // The word must be used up: strtod reads inf from "information" and stops there, which is
        // no number. A nan does count, and so does 1e999, which overflows to infinity.
        if (rest == word.c_str() + word.size() && !std::isfinite(value)) words.insert(word);
    }
}

// Questions first, then changes, on one SurfaceBase. A new entity must be finished before gbhdus
// is called, and the last gbfert comes whether or not an entity was made.
void query_and_change_base() {
    support::SurfaceBase base;
    ignore = base.gbencdm(support::BoxFilter::all);
    ignore = base.gbenc(support::BoxFilter::machined_only);
    ignore = base.gbmxf7();
    base.gbfert();

    base.gbgret3(2);
    if (const Result<int> entity = base.gbcrent(support::EntityKind::surface)) {
        if (base.gbfinus(*entity) == WF_OK) base.gbhdus();
    }
    base.gbfert();
}

}  // namespace

void run_cadconv() {
    // Whatever reads the console gets the input's own file, or meets the end of input at once, so
    // that no run waits for a user.
    if (std::freopen(kit::exists("console") ? "console" : "/dev/null", "r", stdin) == nullptr) {
        throw std::runtime_error("cannot redirect the console");
    }
    // Must be taken before the run, which may overwrite the input's files.
    const std::map<std::string, std::string> before = text_files();
    // A translator may copy the input's own text, which the next program reads and refuses.
    std::set<std::string> given_words;
    for (const auto& [file, text] : before) given_words.merge(non_finite_words(text));
    cadconv::run();
    for (const auto& [file, text] : text_files()) {
        // Only new or altered files are checked. Words are compared by spelling: a nan in any text
        // file of the input excuses nan in a result, but not NaN or inf.
        const auto given = before.find(file);
        if (given != before.end() && given->second == text) continue;
        for (const std::string& word : non_finite_words(text)) {
            if (!given_words.contains(word)) {
                throw std::domain_error("a number in " + file + " is not finite: " + word);
            }
        }
    }
}

void run_surfprep_and_facetmk() {
    // facetmk follows only a successful surfprep, and works in the folder as that left it.
    if (!succeeds(surfprep::run)) return;
    if (kit::exists("visu.new")) {
        for (const auto& [number, polylines] : kit::read_display("visu.new")) {
            for (const Polyline3& points : polylines) {
                for (const Vec3 point : points) require_finite(point, "visu.new");
            }
        }
    }
    run_facetmk();
}

void run_facetmk() {
    if (!succeeds(facetmk::run)) return;
    for (const std::string file : {"frvsurf.new", "facet.new", "mesure.res"}) {
        // A run may end normally without leaving all three, so a missing file is passed over.
        if (!kit::exists(file)) continue;
        // Surface and facet models have their own readers, but both give pieces with points and
        // normals, so one check serves them.
        const auto read = file == "frvsurf.new" ? kit::read_surface_model : kit::read_facet_model;
        require_finite(read(file), file);
    }
    if (!kit::exists("bordusi.new")) return;
    for (const kit::Border& border : kit::read_borders("bordusi.new")) {
        for (const Vec3 point : border.points) require_finite(point, "bordusi.new");
    }
}

void write_sound_job() {
    // The flat area has a corner near the block, which the sweeps cut off.
    const kit::Polygon area = kit::placed(kit::rectangle({-10, -5}, {0, 5}), 45, {4.6, -2.3});
    kit::write_sweeps(".", {{.outline = area, .height = 1}}, 1);
    kit::write_surface_base(kit::block({{2, 6}, {2, 6}, {0, 10}}));
    kit::write_tool_parameters(
        "./outil.par", {{2, 7}, {3, 0.5}, {4, 1}, {7, 1}, {91, 1}, {93, 8}, {96, 4}, {112, 1}});
    kit::write_tool_frame("./outil7.mul");
    kit::write_cylinder_holder("./outil7.hld", 4, 40);
    // The path runs along y 0 from x -9 to 19, past the block, whose sides begin at y 2.
    kit::write_toolpath("./outil7.res", {{{{-9, 0, 0}}, {{4, 0, 0}}, {{19, 0, 0}}}});
}

void run_edgechain() {
    if (!succeeds(edgechain::run)) return;
    // con_bin decides which of two files holds the result. The file itself is not tested for:
    // after a normal run it has to be there.
    const std::string file = kit::exists("con_bin") ? "bin.res" : "milieu.tmp";
    for (const std::string& record : kit::unformatted_records(file)) {
        // Only the point at the start of each record is looked at.
        require_finite(kit::value_at<Vec3>(record, 0), file);
    }
}

void run_flatfin() {
    if (!succeeds(flatfin::run)) return;
    for (const std::string file : {"plans.bin", "contour.bin", "matiere.bin"}) {
        // The groups are read for the reading alone; the numbers are checked record by record
        // below.
        ignore = kit::read_tagged_groups(file);
        for (const kit::Tagged& record : kit::read_tagged_records(file)) {
            // Two numbers are checked, so 0 fills the third place and cannot fail the test.
            require_finite({record.first, record.second, 0}, file);
        }
    }
}

void run_holder() {
    if (!succeeds(holder::holder_main)) return;
    for (const std::string file : {"outil7.edt", "outil7.1.edt", "outil.edt"}) {
        // Any of the three names may be absent after a normal run; each one found is read as a
        // toolpath.
        if (!kit::exists(file)) continue;
        for (const kit::CutterLocation& location : kit::read_toolpath(file).locations) {
            require_finite(location.position, file);
        }
    }
}

// query_and_change_base comes last, so that both programs run before it alters the base. A failed
// holder run does not keep flatfin from running.
void use_surface_base() {
    run_holder();
    run_flatfin();
    query_and_change_base();
}

}  // namespace fravel::fuzz
