/*
 * Reads a display file record by record into polylines for each entity and throws as soon as a
 * record is out of order. `open` holds the current entity, or 0 between entities.
 */
#include "tests/kit/display_file.hpp"

#include <stdexcept>
#include <utility>

#include "foundation/records/fichbin.hpp"
#include "tests/kit/files.hpp"

namespace fravel::kit {

std::map<int, std::vector<Polyline3>> read_display(const std::string& name) {
    const auto require = [&name](bool holds) {
        if (!holds) throw std::runtime_error(name + " breaks its layout");
    };
    std::map<int, std::vector<Polyline3>> entities;
    Result<foundation::Unit> file = foundation::fb_open_seq(name, foundation::OpenMode::read);
    if (!file) {
        // A file that does not open passes only if it is a bare header, which means that nothing
        // is drawn.
        require(read_file(name).size() == foundation::file_header_size);
        return entities;
    }
    int open = 0;
    while (fb_read_next(*file) == WF_OK) {
        // Braces make the three reads happen in order.
        const Vec3 point{fb_get_r(*file), fb_get_r(*file), fb_get_r(*file)};
        const int tag = fb_get_i(*file);
        if (point == Vec3(99999, 99999, 99999)) {
            // A repeated start with the open entity's tag begins its next polyline.
            require(open == 0 ? !entities.contains(tag) : tag == open);
            entities[open = tag].emplace_back();
        } else if (point == Vec3(99998, 99998, 99998)) {
            require(open != 0 && tag == 99999);
            // Polylines without points go, but their entity stays in the map.
            std::erase(entities[std::exchange(open, 0)], Polyline3());
        } else {
            require(open != 0 && tag == 1);
            entities[open].back().push_back(point);
        }
    }
    // Reading also stops on an error, so a plain end must be confirmed.
    require(open == 0 && file->error() == WF_OK);
    return entities;
}

}  // namespace fravel::kit
