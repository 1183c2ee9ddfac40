/*
 * Turns a flat list of points and separators into a point file, and reads such a file back as
 * pieces. The writer holds each separator back until it knows that the piece after it is kept and
 * does not continue the last one.
 */
#include "programs/edgechain/files/point_file.hpp"

#include <optional>

#include "foundation/space/separator.hpp"
#include "programs/edgechain/nearness.hpp"
#include "support/run/require.hpp"
#include "support/text/fichfuns.hpp"

namespace fravel::edgechain {

void ecpts(std::span<const Vec3> entries, std::string_view name) {
    constexpr double continuation = 0.01;
    constexpr Vec3 boundary{separator, separator, separator};
    platform::UnformattedWriter file = support::ouvunf_create(name);
    file.write(boundary);

    std::optional<Vec3> last_written;
    // The closing separator is not visited, so `i + 1` is a valid index throughout, and an empty
    // list gives no pass.
    for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
        const Vec3 point = entries[i];
        if (is_separator(point.z)) continue;
        if (i > 0 && is_separator(entries[i - 1].z)) {
            if (is_separator(entries[i + 1].z)) continue;
            // After an end at x = 5, a start at 5.004 with equal y and z drops both separator and
            // point, and the pieces run on as one.
            if (last_written && agree_within(continuation, *last_written, point)) continue;
            file.write(entries[i - 1]);
        }
        file.write(point);
        last_written = point;
    }
    file.write(boundary);
    file.close();
}

std::vector<Polyline3> read_pieces(std::string_view name) {
    platform::UnformattedReader file = support::require_ok(support::ouvunf(name), name, "open");
    std::vector<Polyline3> pieces(1);
    while (!file.at_end()) {
        Vec3 entry;
        file.read("a point x y z", entry);
        if (is_separator(entry)) {
            pieces.emplace_back();
        } else {
            pieces.back().push_back(entry);
        }
    }
    // The separators at both ends of the file leave empty pieces, which go here too.
    std::erase_if(pieces, [](const Polyline3& piece) { return piece.size() < 2; });
    return pieces;
}

}  // namespace fravel::edgechain
