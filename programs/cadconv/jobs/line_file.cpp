/*
 * Creates a small text file, puts its lines in order and closes it; each step goes through
 * `require_ok` with the file's name and the action that was tried.
 */
#include "programs/cadconv/jobs/line_file.hpp"

#include "support/run/require.hpp"
#include "support/text/openc2.hpp"

namespace fravel::cadconv {

void write_line_file(std::string_view name, std::initializer_list<std::string_view> lines) {
    using support::require_ok;

    support::LineStream stream =
        require_ok(support::c2_open(name, support::StreamMode::create), name, "create");
    for (const std::string_view line : lines) require_ok(stream.c2_put_line(line), name, "write");
    require_ok(stream.c2_close(), name, "write");
}

}  // namespace fravel::cadconv
