// Regular expressions that mean the same on every host: extended POSIX ones, in which "." also
// matches a line end. GoogleTest's own are the system's on a POSIX host, and elsewhere a smaller
// kind without "[...]" or "{n}", in which "." stops at a line end.
#pragma once

#include <regex>
#include <string>

#include <gmock/gmock.h>

namespace fravel::kit {

MATCHER_P(MatchesRegex, pattern,
          "matches the regular expression \"" + std::string(pattern) + "\"") {
    return std::regex_match(std::string(arg),
                            std::regex(std::string(pattern), std::regex::extended));
}

MATCHER_P(ContainsRegex, pattern,
          "contains the regular expression \"" + std::string(pattern) + "\"") {
    return std::regex_search(std::string(arg),
                             std::regex(std::string(pattern), std::regex::extended));
}

}  // namespace fravel::kit
