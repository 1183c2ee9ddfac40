/*
 * Turns a tool's 140 parameters into lines of text and back. A line's place in the file alone
 * decides which parameter it holds, and the label table decides whether that is a text or a
 * number. Reading runs from `liouti` through `lipar` and `lipnom` to `lipars`, and writing mirrors
 * it from `ecouti` to `ecpars`. The zone's scale and gap enter only in `liouti` and `ecouti`, so
 * data read by one family must not be written by the other without `cvpari` or `cvparf`.
 */
#include "support/tool/outildat.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "foundation/names/forfile.hpp"
#include "platform/io/layout.hpp"
#include "support/run/require.hpp"
#include "support/text/charfuns.hpp"
#include "support/text/litext.hpp"
#include "support/tool/liunite.hpp"

namespace fravel::support {
namespace {

using platform::field_i;
using platform::layout;

// These three are parameter numbers, counted from 1 as `ToolData::p` takes them. `has_data` tests
// this one, so clearing it rejects the whole tool.
constexpr int data_flag = 1;
constexpr int allowance = 10;
constexpr int file_version = 44;
constexpr float current_file_version = 3;

constexpr std::size_t line_length = 100;
constexpr std::size_t text_length = 80;
// Shared by `value_of` and `value_field`: the reader cuts out exactly the columns that the writer
// fills, so the two must change together.
constexpr int value_width = 14;

constexpr ToolParamLabel is_text = -1;

// clang-format off
constexpr std::array<ToolParamLabel, tool_parameter_count> labels = {
    197, 198,  70, 199,  87, 203,  85, 339,  72,  84,
    153, 126,  63,  64,  65,  66,  68, 181, 102, 108,
     82, 136,  96,  98,  94, 100, 106, 201, 202, 204,
    205, 206, 207, 200, 228, 229, 230, 231, 176, 252,
    253, 254, 255, 258, 266, 307, 308, 311, 312, 321,
    324, 340, 341, 342, 343, 344, 345, 346, 347, 358,
     -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 350,
    351, 352, 353, 354, 355, 356, 357, 359, 360,   0,
     -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,
    361, 362, 363, 364, 365, 366, 367, 368, 369, 370,
    371, 372, 373, 374, 375, 376, 377, 378, 379, 380,
    381, 382, 383,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
     -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1};

// Must stay ascending, because `parameter_kind` searches it by halves, and free of duplicates,
// because the conversions would scale a repeated number twice. It includes 10, the allowance.
constexpr std::array lengths = {
     3,  4,  5,  6,  7,  9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 36, 37, 38, 41, 43,
    48, 49, 56, 58, 59, 71, 72, 75, 79, 91, 92, 93, 94, 95, 102, 103, 104, 105, 108, 109, 110, 111};
// clang-format on

/// An unused text may be written like a number of 0.
std::string text_of(const std::string& line) {
    if (line.find("0.00000   :  ") != std::string::npos) return "";
    // A line without a colon is taken from its first column: `find` then gives `npos`, and adding
    // 1 wraps it to 0.
    return std::string(unpadded(platform::columns(line, line.find(':') + 1, text_length)));
}

// The negated comparison refuses a NaN as well as an infinity or a value beyond the range of a
// float, so the cast below stays defined.
std::optional<float> value_of(std::string_view line) {
    const std::optional<double> value = platform::read_f(line.substr(0, value_width), 0);
    if (!value || !(std::abs(*value) <= std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(*value);
}

// False only for a number that cannot be read, which is then stored as 0; a text is accepted
// whatever it holds.
bool take_line(ToolData& tool, int number, const std::string& line) {
    if (parameter_kind(number) == ToolParamKind::text) {
        tool.t(number) = text_of(line);
        return true;
    }
    const std::optional<float> value = value_of(line);
    tool.p(number) = value.value_or(0);
    return value.has_value();
}

/// A catalogue line may lead the eye on with ". . .": a label keeps the first dot.
std::string label_of(const TextCatalogue::Line& line) {
    // For "Radius . . ." the match is at 7, so 8 characters are kept: "Radius .".
    const std::size_t dots = line.text.find(". .");
    return line.text.substr(0, dots == std::string::npos ? line.length : dots + 1);
}

/// The value is read back by its columns, so one too large for them takes an exponent.
std::string value_field(float value) {
    // Five decimals in 14 columns leave eight places before the point, sign included: 99999999
    // still fits, while 100000000 comes out as asterisks and is written with an exponent instead.
    const std::string fixed = layout(platform::field_f(value, value_width, 5));
    return fixed.starts_with('*') ? layout(platform::field_e(value, value_width, 7)) : fixed;
}

std::string line_of(const ToolData& tool, int number, const TextCatalogue& catalogue) {
    if (parameter_kind(number) == ToolParamKind::text) {
        return layout(field_i(number, 3), " :", tool.t(number));
    }
    // The number and the label only serve whoever looks at the file; reading does not compare them
    // with the line's place.
    return layout(value_field(tool.p(number)), "   : ", field_i(number, 3), " ",
                  label_of(catalogue.line(parameter_label(number))));
}

}  // namespace

ToolParamLabel parameter_label(int number) {
    // A number outside 1 to 140 throws `std::out_of_range`; 0 does too, since its index of -1
    // converts to a huge unsigned one.
    return labels.at(number - 1);
}

ToolParamKind parameter_kind(int number) {
    if (parameter_label(number) == is_text) return ToolParamKind::text;
    return std::ranges::binary_search(lengths, number) ? ToolParamKind::length
                                                       : ToolParamKind::number;
}

ToolData cvpari(ToolData tool, float scale, float gap) {
    tool.p(allowance) += gap;
    for (const int number : lengths) tool.p(number) *= scale;
    return tool;
}

ToolData cvparf(ToolData tool, float scale, float gap) {
    // The gap was scaled along with the allowance, so it is taken off at that size before the
    // division. With scale 2 and gap 0.5, an allowance of 1 is read as (1 + 0.5) * 2 = 3 and goes
    // back as (3 - 1) / 2 = 1.
    tool.p(allowance) -= gap * scale;
    for (const int number : lengths) tool.p(number) /= scale;
    return tool;
}

// A file that ends inside a line was cut off while it was written: the value on that line may have
// lost digits, and the lines after it are lost. A file that ends at a line end is only short.
ToolData lipars(LineStream& stream) {
    ToolData tool = inipar();
    for (int number = 1; number <= tool_parameter_count; ++number) {
        const StreamLine line = stream.c2_read_line();
        if (line.code == WF_NOTFOUND) break;
        // Only the flag is cleared: the values read before the bad line stay in the result, so a
        // caller who skips `has_data` would see a half-filled tool.
        if (line.code != WF_OK ||
            !take_line(tool, number, platform::padded(line.text, line_length))) {
            tool.p(data_flag) = 0;
            break;
        }
    }
    return tool;
}

ToolData lipnom(std::string_view file) {
    Result<LineStream> stream = c2_open(foundation::ff_resolve_f(file).text, StreamMode::read);
    // A file that cannot be opened gives the same all-zero tool as an empty one, and `has_data` is
    // false for both.
    return stream ? lipars(*stream) : inipar();
}

ToolData lipar(int toolpath) {
    return lipnom(nomout(toolpath, ".par"));
}

ToolData liouti(int toolpath) {
    const float scale = echzon();
    // The gap is fetched anew here and in `ecouti`, so changing it between reading a tool and
    // writing it back shifts the stored allowance.
    return cvpari(lipar(toolpath), scale, ligap());
}

ToolData lioutc() {
    return liouti(0);
}

// The tool is taken by value, so setting the version below does not touch the caller's copy.
void ecpars(LineStream& stream, ToolData tool) {
    const TextCatalogue catalogue = litext();
    tool.p(file_version) = current_file_version;
    for (int number = 1; number <= tool_parameter_count; ++number) {
        const std::string line = line_of(tool, number, catalogue).substr(0, line_length);
        require_ok(stream.c2_write_line(line), stream.name(), "write");
    }
}

WfError ecpnom(std::string_view file, const ToolData& tool) {
    const std::string path = foundation::ff_resolve_f(file).text;
    Result<LineStream> stream = c2_open(path, StreamMode::create);
    if (!stream) return stream.error();
    ecpars(*stream, tool);
    // Closed explicitly so that an error at the close is reported like a failed write instead of
    // being lost.
    require_ok(stream->c2_close(), path, "write");
    return WF_OK;
}

WfError ecpar(int toolpath, const ToolData& tool) {
    return ecpnom(nomout(toolpath, ".par"), tool);
}

WfError ecouti(int toolpath, const ToolData& tool) {
    const float scale = echzon();
    return ecpar(toolpath, cvparf(tool, scale, ligap()));
}

WfError ecoutc(const ToolData& tool) {
    return ecouti(0, tool);
}

}  // namespace fravel::support
