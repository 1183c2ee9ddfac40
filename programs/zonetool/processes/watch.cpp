#include "programs/zonetool/processes/watch.hpp"

#include <charconv>

#include "foundation/diagnostics/frverr.hpp"
#include "platform/io/text.hpp"
#include "platform/os/console.hpp"
#include "programs/zonetool/processes/wsystem.hpp"

namespace fravel::zonetool {
namespace {

using platform::format_text;
using platform::ProcessId;
using platform::ProcessState;

constexpr int invalid_id = -44;

/// Acts on the process that the only word names.
int on_named_process(const Invocation& call, std::string_view usage_name, int (*act)(ProcessId)) {
    if (call.words.size() != 1) {
        return fail_with_warning(format_text(
            "usage : %s <pid> \npid : Fravel process Id returned by frvexec -v ...\n", usage_name));
    }
    if (const std::optional<ProcessId> process = parse_process_id(call.words.front())) {
        return act(*process);
    }
    foundation::err_warning(format_text("invalid Fravel process Id : %s", call.words.front()));
    return invalid_id;
}

std::string_view pattern_for(ProcessState state) {
    switch (state) {
        case ProcessState::ended: return "Fravel process %8X is NOT running";
        case ProcessState::running: return "Fravel process %8X is running";
        default: return "Could not access Fravel process %8X";
    }
}

int show_state(ProcessId process) {
    const ProcessState state = ws_process_state(process);
    platform::console_write(format_text(pattern_for(state), process));
    return static_cast<int>(state);
}

int end_process(ProcessId process) {
    if (ws_kill_process(process)) return 0;
    return fail_with_warning(format_text("Could not kill Fravel process %8X", process));
}

}  // namespace

int frvstatus(const Invocation& call) {
    return on_named_process(call, "frvstatus", show_state);
}

int frvkill(const Invocation& call) {
    return on_named_process(call, "frvkill", end_process);
}

std::optional<ProcessId> parse_process_id(std::string_view word) {
    word = platform::trim(word);
    if (word.starts_with("0x") || word.starts_with("0X")) word.remove_prefix(2);

    ProcessId process = 0;
    const char* const end = word.data() + word.size();
    const std::from_chars_result read = std::from_chars(word.data(), end, process, 16);
    if (read.ec != std::errc{} || read.ptr != end || process <= 0) return std::nullopt;
    return process;
}

}  // namespace fravel::zonetool
