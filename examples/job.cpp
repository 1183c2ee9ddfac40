/*
 * Finds the job's files and turns them into geometry: expanded paths, closed limits, cut stretches
 * and the worst place along them. Inputs and checks both go through these functions, so they agree
 * on paths and on where a chain or cut begins and ends. Failure to expand a name throws.
 */
#include "examples/job.hpp"

#include <limits>
#include <stdexcept>

#include "examples/mould.hpp"
#include "foundation/names/forfile.hpp"
#include "foundation/space/separator.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/toolpaths.hpp"

namespace fravel::example {

std::string file(std::string_view name) {
    const foundation::Expansion path = foundation::expchaine_path(name);
    if (path.code != WF_OK) throw std::runtime_error("cannot expand " + std::string(name));
    return path.text;
}

std::vector<kit::Polygon> read_limits() {
    std::vector<kit::Polygon> chains;
    for (const std::string& record : kit::unformatted_records(file("$TMP/milieu.tmp"))) {
        const auto point = kit::value_at<Vec2>(record, 0);
        // A separator opens a new chain and is not itself a point. If a point came before the
        // first separator, the index would wrap round and at() would throw.
        if (is_separator(point.x)) {
            chains.emplace_back();
        } else {
            chains.at(chains.size() - 1).push_back(point);
        }
    }
    // Separators in a row or at the end leave empty chains. They must go before the next line, as
    // pop_back on an empty vector is undefined.
    std::erase_if(chains, [](const kit::Polygon& chain) { return chain.empty(); });
    // A chain in the file ends on its first point again, whereas a polygon closes by itself.
    for (kit::Polygon& chain : chains) chain.pop_back();
    return chains;
}

std::vector<Polyline3> read_cuts(std::string_view name) {
    std::vector<Polyline3> cuts;
    for (const auto [position, code] : kit::read_toolpath(file(name)).locations) {
        // An uncut move ends the stretch before it, and its target is where the next cut starts.
        // The first location opens a stretch whatever its code.
        if (code == kit::uncut || cuts.empty()) cuts.emplace_back();
        cuts.back().emplace_back(position);
    }
    // A lone location, such as one at safety height, has no cut after it.
    std::erase_if(cuts, [](const Polyline3& cut) { return cut.size() < 2; });
    return cuts;
}

Vec3d worst_location(const std::vector<Polyline3>& cuts) {
    Vec3d worst;
    // Starting from the lowest value lets the first location win even when the holder is clear of
    // the core and all depths are negative.
    double deepest = std::numeric_limits<double>::lowest();
    for (const Polyline3& cut : cuts) {
        for (std::size_t i = 1; i < cut.size(); ++i) {
            // Rounding down and adding one keeps the samples at most a millimetre apart: 2.5 mm
            // gives 3 steps. Two equal points still give one step, so nothing is divided by zero.
            const int steps = static_cast<int>(distance(cut[i - 1], cut[i])) + 1;
            for (int step = 0; step <= steps; ++step) {
                const Vec3d location = lerp(cut[i - 1], cut[i], 1.0 * step / steps);
                if (const double depth = intrusion(location); depth > deepest) {
                    deepest = depth;
                    worst = location;
                }
            }
        }
    }
    return worst;
}

}  // namespace fravel::example
