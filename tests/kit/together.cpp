#include "tests/kit/together.hpp"

#include <algorithm>
#include <chrono>
#include <functional>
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
            if (options.kill_at_report && options.kill_at_report(reports)) {
                crowd.kill(message->body);
            }
        }
        if (std::ranges::all_of(ended, std::identity{})) return reports;

        // A meeting is over once every body has come to it or ended.
        bool is_met = std::ranges::any_of(waiting, std::identity{});
        for (std::size_t body = 0; body < bodies; ++body) is_met &= ended[body] || waiting[body];
        for (std::size_t body = 0; is_met && body < bodies; ++body) {
            if (waiting[body]) crowd.release(static_cast<int>(body));
            waiting[body] = false;
        }
        if (!timed_out && std::chrono::steady_clock::now() > deadline) {
            timed_out = true;
            for (std::size_t body = 0; body < bodies; ++body) {
                if (!ended[body]) crowd.kill(static_cast<int>(body));
            }
        }
    }
}

}  // namespace fravel::kit
