/*
 * Looks up and stores a height that is kept in two places, where the journal has precedence.
 * `zsecu` opens the file only when the journal has no record, and then passes the height to
 * `eczsec`, so that later calls find it in the journal.
 */
#include "support/tool/zsecu.hpp"

#include <string>

#include "foundation/space/separator.hpp"
#include "foundation/workzone/journal.hpp"
#include "platform/io/stop.hpp"
#include "support/text/charfuns.hpp"
#include "support/text/fichfuns.hpp"

namespace fravel::support {
namespace {

constexpr int safety_height_code = 41;
constexpr std::size_t record_length = 40;

Result<foundation::TextRecord> journal_record(int toolpath) {
    return foundation::jrn_get_code(toolpath, foundation::from_start, safety_height_code);
}

float height_in(const foundation::TextRecord& record, int toolpath) {
    float height = 0;
    // Just one number is read from the front of the record, so the note that `eczsec` puts behind
    // it does no harm.
    const std::string_view text = platform::columns(record.value, 0, record_length);
    if (platform::read_list(text, height) != platform::ReadStatus::ok || !is_plausible(height)) {
        throw platform::IoError(nomout(toolpath, ".inf"), "record 41",
                                "expected the safety height");
    }
    return height;
}

std::optional<float> height_in_file(int toolpath) {
    const std::string name = nomout(toolpath, ".zma");
    Opened<platform::TextReader> file = opensq(name);
    if (!file) return std::nullopt;

    platform::console_list(" ");
    platform::console_list(" !!! attention vous utilisez outil.zma !!!", name);
    platform::console_list(" ");
    float height = 0;
    file->read("the safety height", height);
    if (!is_plausible(height)) file->fail("the safety height");
    return height;
}

}  // namespace

std::optional<float> zsecu(int toolpath) {
    constexpr int variant_step = 10000;
    // Variants differ by multiples of 10000: toolpath 20003 uses the height of toolpath 3. Zero
    // and negative numbers stay as they are.
    const int base = toolpath > 0 ? toolpath % variant_step : toolpath;
    if (const auto record = journal_record(base)) return height_in(*record, base);

    const std::optional<float> height = height_in_file(base);
    // A height from the file counts only once the journal has accepted it; otherwise the result is
    // empty. `eczsec` also rewrites the file on the way.
    return height && eczsec(base, *height) ? height : std::nullopt;
}

bool eczsec(int toolpath, float height) {
    // A file that cannot be created is passed over, and the journal alone decides the result.
    if (Opened<platform::TextWriter> file = opensq(nomout(toolpath, ".zma"), WriteMode::create)) {
        file->write_list(height);
        file->close();
    }
    const auto old = journal_record(toolpath);
    // An existing record is replaced in its place. Appending a second one would leave the old
    // height in front, where the search from the start meets it first.
    const int place = old ? old->number : foundation::append_record;
    const std::string text = platform::list_line(height) + "   outil.zma";
    return static_cast<bool>(foundation::jrn_put_code(toolpath, place, safety_height_code, text));
}

}  // namespace fravel::support
