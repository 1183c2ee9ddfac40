// Batch answers: a translator takes the answers to its questions from a conversion job.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "programs/cadconv/jobs/jobs.hpp"

namespace fravel::cadconv {

/// Where the answers of a run come from.
struct Batch {
    std::optional<int> job;  ///< The record of the job that answers; nothing for the console.
};

/// Consumes the front-end's request for batch answers, if any, and writes the answer file for the
/// first pending job of the interface. Nothing when there is a request but no job.
[[nodiscard]] std::optional<Batch> inibatch(Interface interface);

/// What the answer file holds under the keyword.
[[nodiscard]] std::optional<std::string> litrep(std::string_view keyword);

}  // namespace fravel::cadconv
