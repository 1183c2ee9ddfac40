/*
 * Runs one conversion from the questions to the final counts. Each question prints its prompt and
 * then takes the answer from the job's answer file or, failing that, from the console. The input
 * is opened before the output, and then the translator's `convert` is called for each record until
 * the input ends. A job is marked done as the very last step.
 */
#include "programs/cadconv/jobs/job_translator.hpp"

#include <optional>
#include <string>
#include <utility>

#include "platform/io/stop.hpp"
#include "programs/cadconv/dialogue/dialogue.hpp"
#include "programs/cadconv/jobs/batch.hpp"
#include "support/maths/remont.hpp"
#include "support/text/fichfuns.hpp"

namespace fravel::cadconv {
namespace {

using platform::TextReader;
using platform::TextWriter;

// One question about a kind of entity: `batch_yes` is the TYPE value by which a job says yes, and
// `by_default` is the answer for a 0 typed on the console.
struct KindQuestion {
    std::string_view prompt;
    std::string_view batch_yes;
    bool by_default;
};

constexpr KindQuestion surfaces_question{" Traitement des surfaces : (1:oui,2:non)(1)? ", "S",
                                         true};
constexpr KindQuestion curves_question{" Traitement des courbes : (1:oui,2:non)(2)? ", "C", false};

/// Prints the prompt, and looks the answer up when a job gives the answers.
std::optional<std::string> prompt_batch(Batch batch, std::string_view prompt,
                                        std::string_view keyword) {
    // The prompt appears in batch runs as well, where nobody has to answer it.
    platform::console_write(prompt);
    return batch.job ? litrep(keyword) : std::nullopt;
}

bool ask_kind(Batch batch, const KindQuestion& question) {
    while (true) {
        if (const auto kind = prompt_batch(batch, question.prompt, "TYPE")) {
            // Both questions look up the same keyword, so "S" means yes to surfaces and no to
            // curves, and "C" the reverse.
            return *kind == question.batch_yes;
        }
        // Just the first character counts. One that cannot be read becomes -1, which, like 3 to 9,
        // asks the question again.
        const int digit = platform::read_i(read_answer().substr(0, 1)).value_or(-1);
        if (digit == 0) return question.by_default;
        if (digit == 1 || digit == 2) return digit == 1;
    }
}

TextReader ask_input(Batch batch, const JobTranslator& translator) {
    while (true) {
        const auto of_job = prompt_batch(batch, translator.input_prompt, "SURFIN");
        const std::string name = of_job ? *of_job : read_answer();
        if (auto file = support::ouvseq(name)) return std::move(*file);

        if (translator.report_missing != nullptr) translator.report_missing(name);
        // A job would give the same name each time, so asking again would never end. On the
        // console the loop goes round for another name.
        if (of_job) throw platform::IoError(name, "cannot be opened");
    }
}

TextWriter ask_output(Batch batch, std::string_view prompt, const TextReader& input) {
    const auto of_job = prompt_batch(batch, prompt, "SURFOUT");
    // The input is already open at this point, so its name can be passed along with the output's.
    return create_output(of_job ? *of_job : read_answer(), {input.name()});
}

/// The entities of one kind written so far.
struct Counter {
    std::string_view caption;
    int count = 0;

    void show() const {
        platform::console_line(platform::layout(caption, platform::field_i(count, 6)));
    }

    /// Shows the new count on a line that the next one overwrites.
    void advance() {
        ++count;
        show();
        support::remont();
    }
};

}  // namespace

void run_translator(const JobTranslator& translator) {
    const std::optional<Batch> batch = inibatch(translator.interface);
    // There was a request but no job for this interface, so no question is asked and no file is
    // touched.
    if (!batch) return;

    blank_lines(1);
    platform::console_line(translator.title);
    // Braced initializers are evaluated from left to right, which puts the question about surfaces
    // before the one about curves.
    const Selection selection{.surfaces = ask_kind(*batch, surfaces_question),
                              .curves = ask_kind(*batch, curves_question)};
    TextReader input = ask_input(*batch, translator);
    TextWriter output = ask_output(*batch, translator.output_prompt, input);

    Counter surfaces{"  Nombre de carreaux dans ce fichier : "};
    Counter curves{"  Nombre de courbes dans ce fichier : "};
    while (const auto line = input.next_line()) {
        // `convert` may read on from the same input, so the next turn of the loop starts behind
        // whatever it consumed.
        const Converted record = translator.convert(*line, selection, input, output);
        if (record == Converted::surface) surfaces.advance();
        if (record == Converted::curve) curves.advance();
    }
    // Closed before the job is marked. An exception from here or from the loop skips `finbatch`,
    // and the job stays pending.
    output.close();

    // A kind that was asked for is reported even if its count is 0.
    if (selection.surfaces) surfaces.show();
    if (selection.curves) curves.show();
    if (batch->job) finbatch(*batch->job, JobStatus::done);
}

}  // namespace fravel::cadconv
