// The run that the SPAC and Unisurf translators share: four questions, answered on the console or
// by a conversion job, then the records of the input one by one.
#pragma once

#include <string_view>

#include "platform/io/text_file.hpp"
#include "programs/cadconv/jobs/jobs.hpp"

namespace fravel::cadconv {

/// The kinds of record that are converted.
struct Selection {
    bool surfaces;
    bool curves;
};

/// What a line of the input turned out to begin.
enum class Converted { nothing, surface, curve };

struct JobTranslator {
    Interface interface;
    std::string_view title;
    std::string_view input_prompt;
    std::string_view output_prompt;

    /// Says that a file does not open, before its name is asked again. May be null.
    void (*report_missing)(std::string_view name);

    /// Converts the record that `line`, just read from `input`, begins.
    Converted (*convert)(std::string_view line, Selection selection, platform::TextReader& input,
                         platform::TextWriter& output);
};

/// Holds the dialogue and converts the file. A job is marked done once its output is complete.
void run_translator(const JobTranslator& translator);

}  // namespace fravel::cadconv
