// What bodies run together and the test say to each other, the same on every host: each body
// tells the test when it comes to a meeting or reports a step, and waits at a meeting until the
// test lets it go on, once every body that still runs has come.
#pragma once

#include <cstdint>
#include <optional>

#include "tests/kit/scratch.hpp"

namespace fravel::kit {

/// What a body tells the test, in one write to a pipe that all bodies share.
struct Message {
    enum class Kind : std::int32_t { arrived, reported };
    Kind kind = Kind::arrived;
    std::int32_t body = 0;
};

/// The test's side of the bodies, over the host's processes and pipes.
class Crowd {
public:
    Crowd() = default;
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;
    virtual ~Crowd() = default;

    /// The next message of any body, if one comes within a moment.
    [[nodiscard]] virtual std::optional<Message> next_message() = 0;
    /// Whether the body has ended; it is waited for then.
    [[nodiscard]] virtual bool has_ended(int body) = 0;
    /// Lets a body that waits at a meeting go on.
    virtual void release(int body) = 0;
    virtual void kill(int body) = 0;
};

/// Serves the meetings and reports of the bodies until all have ended, and gives the number of
/// reports.
[[nodiscard]] int serve(Crowd& crowd, const TogetherOptions& options);

}  // namespace fravel::kit
