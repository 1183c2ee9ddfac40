/*
 * Formats the failed action and its code into one message, thrown with the file's name.
 */
#include "support/run/require.hpp"

#include "platform/io/stop.hpp"
#include "platform/io/text.hpp"

namespace fravel::support {

void fail_io(WfError code, std::string_view file, std::string_view action) {
    throw platform::IoError(file, platform::format_text("cannot %s (error %d)", action, code));
}

}  // namespace fravel::support
