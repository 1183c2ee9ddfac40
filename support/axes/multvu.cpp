#include "support/axes/multvu.hpp"

#include "support/text/charfuns.hpp"
#include "support/text/fichfuns.hpp"

namespace fravel::support {

ViewPairs multvu(int toolpath, float scale, ViewPairs pairs) {
    constexpr int lines_before = 9;
    Opened<platform::TextReader> file = opensq(nomout(toolpath, ".mul"));
    if (!file) return pairs;
    for (int line = 0; line < lines_before; ++line) {
        if (!file->next_line()) return pairs;
    }
    for (Vec2* pair : {&pairs.first, &pairs.second}) {
        if (file->try_read(pair->x, pair->y) != platform::ReadStatus::ok) return pairs;
    }
    return {Vec2(scale * pairs.first), Vec2(scale * pairs.second)};
}

}  // namespace fravel::support
