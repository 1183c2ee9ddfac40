/*
 * Installs error handlers that store the library's messages in one object's strings, lets a test
 * run an action up to its platform::Stop, and puts the previous handlers back on destruction.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/diagnostics/frverr.hpp"
#include "platform/io/stop.hpp"

namespace fravel::foundation {

/// Collects the library's messages while it lives.
class Reports {
public:
    Reports()
        : previous_(err_set_handlers({
              .warning = [this](std::string_view text) { warnings.emplace_back(text); },
              .fatal = [this](std::string_view text) { fatal_ = text; },
              .trace = [this](std::string_view text) { traces.emplace_back(text); },
          })) {}
    // The handlers capture this, so the object must stay where it was built.
    Reports(const Reports&) = delete;
    Reports& operator=(const Reports&) = delete;
    ~Reports() { err_set_handlers(previous_); }

    /// The fatal message with which `action` stops.
    std::string fatal_of(const std::function<void()>& action) {
        try {
            action();
        } catch (const platform::Stop&) {
            return fatal_;
        }
        return "(no stop)";
    }

    std::vector<std::string> warnings;
    std::vector<std::string> traces;

private:
    std::string fatal_;
    // Declared last: the strings that the handlers write to exist before the handlers are
    // installed.
    ErrorHandlers previous_;
};

}  // namespace fravel::foundation
