/*
 * Polls a crowd of bodies until all have ended, counting their reports and releasing them from
 * meetings. Each round notes who has ended, drains the messages, settles a meeting if it is
 * complete and then looks at the deadline. That deadline serves twice: first for the time limit,
 * then for the bodies killed at it to be gone.
 */
#include "tests/kit/together.hpp"

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fravel::kit {

namespace {

/// The time that a killed body may take to be gone.
constexpr std::chrono::seconds ending_time{30};

std::string bodies_named(const std::vector<bool>& ended) {
    std::string named;
    for (std::size_t body = 0; body < ended.size(); ++body) {
        if (!ended[body]) named += (named.empty() ? "" : ", ") + std::to_string(body);
    }
    return named;
}

}  // namespace

int serve(Crowd& crowd, const TogetherOptions& options) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.time_limit);
    const auto bodies = static_cast<std::size_t>(options.bodies);
    std::vector<bool> ended(bodies, false);
    std::vector<bool> waiting(bodies, false);
    int reports = 0;
    std::string killed_at_the_limit;  ///< The bodies that ran past the time limit.
    for (;;) {
        // Ends are noted before the messages are drained. The other way round, a body could report
        // and end between the two steps, and its report would be missing from the count.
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
        // The time limit is reported as a failure only here, once no killed body is still running.
        if (std::ranges::all_of(ended, std::identity{})) {
            if (!killed_at_the_limit.empty()) {
                throw std::runtime_error("bodies " + killed_at_the_limit +
                                         " had not ended within " +
                                         std::to_string(options.time_limit) + " s");
            }
            return reports;
        }

        // A meeting is over once every body has come to it or ended.
        bool is_met = std::ranges::any_of(waiting, std::identity{});
        for (std::size_t body = 0; body < bodies; ++body) is_met &= ended[body] || waiting[body];
        // Clearing the flags lets the next meeting start with nobody in it.
        for (std::size_t body = 0; is_met && body < bodies; ++body) {
            if (waiting[body]) crowd.release(static_cast<int>(body));
            waiting[body] = false;
        }
        if (std::chrono::steady_clock::now() <= deadline) continue;
        if (!killed_at_the_limit.empty()) {
            throw std::runtime_error("bodies " + bodies_named(ended) + " had not ended within " +
                                     std::to_string(ending_time.count()) + " s of being killed");
        }
        // Some body is still running here, so this text is never empty and also marks that the
        // kill was done. If the deadline passes again, the branch above throws.
        killed_at_the_limit = bodies_named(ended);
        for (std::size_t body = 0; body < bodies; ++body) {
            if (!ended[body]) crowd.kill(static_cast<int>(body));
        }
        deadline = std::chrono::steady_clock::now() + ending_time;
    }
}

}  // namespace fravel::kit
