#include "tests/kit/together.hpp"

#include <algorithm>
#include <chrono>
#include <ranges>
#include <vector>

namespace fravel::kit {

int serve(Crowd& crowd, const TogetherOptions& options) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(options.time_limit);
    const auto bodies = static_cast<std::size_t>(options.bodies);
    std::vector<bool> ended(bodies, false);
    std::vector<bool> waiting(bodies, false);
    int reports = 0;
    bool timed_out = false;
    for (;;) {
        for (std::size_t body = 0; body < bodies; ++body) {
            if (!ended[body]) ended[body] = crowd.has_ended(static_cast<int>(body));
        }
        // What a body said before it ended is still heard.
        while (const std::optional<Message> message = crowd.next_message()) {
            if (message->kind == Message::Kind::arrived) {
                waiting.at(message->body) = true;
                continue;
            }
            ++reports;
            if (options.kill_at_report && options.kill_at_report(reports))
                crowd.kill(message->body);
        }
        if (std::ranges::all_of(ended, std::identity{})) return reports;

        const auto has_come = [&](std::size_t body) { return ended[body] || waiting[body]; };
        const auto all = std::views::iota(std::size_t{0}, bodies);
        if (std::ranges::any_of(waiting, std::identity{}) && std::ranges::all_of(all, has_come)) {
            for (const std::size_t body : all) {
                if (waiting[body]) crowd.release(static_cast<int>(body));
                waiting[body] = false;
            }
        }
        if (!timed_out && std::chrono::steady_clock::now() > deadline) {
            timed_out = true;
            for (const std::size_t body : all) {
                if (!ended[body]) crowd.kill(static_cast<int>(body));
            }
        }
    }
}

}  // namespace fravel::kit
