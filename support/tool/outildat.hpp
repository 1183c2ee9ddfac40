// The tool parameter file outil<N>.par: 140 numbers or texts, one a line. Toolpath 0 is the current
// tool, whose file lies in $TMP.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "foundation/diagnostics/error_codes.hpp"
#include "support/text/openc2.hpp"

namespace fravel::support {

inline constexpr int tool_parameter_count = 140;

/// The parameters of a toolpath, by the numbers that the file shows: from 1.
struct ToolData {
    std::array<float, tool_parameter_count> values{};
    std::array<std::string, tool_parameter_count> texts;  ///< At most 80 characters, unpadded.

    [[nodiscard]] float p(int number) const { return values.at(number - 1); }
    [[nodiscard]] float& p(int number) { return values.at(number - 1); }
    [[nodiscard]] const std::string& t(int number) const { return texts.at(number - 1); }
    [[nodiscard]] std::string& t(int number) { return texts.at(number - 1); }

    /// False after reading a file that is missing, empty, malformed or cut off inside a line.
    [[nodiscard]] bool has_data() const { return p(1) != 0; }

    friend bool operator==(const ToolData&, const ToolData&) = default;
};

enum class ToolParamKind { number = 0, length = 1, text = 2 };

/// The line of the catalogue `texte` that labels a number; 0 for none, -1 for a text.
using ToolParamLabel = int;

[[nodiscard]] ToolParamKind parameter_kind(int number);
[[nodiscard]] ToolParamLabel parameter_label(int number);

/// Every value 0 and every text blank.
[[nodiscard]] inline ToolData inipar() {
    return {};
}

/// From the file's lengths to the calculation's: the gap is added to the allowance, then every
/// length is scaled.
[[nodiscard]] ToolData cvpari(ToolData tool, float scale, float gap);

/// The reverse of `cvpari`.
[[nodiscard]] ToolData cvparf(ToolData tool, float scale, float gap);

/// Reads the current tool, converted with the zone's scale and gap. Test `has_data`.
[[nodiscard]] ToolData lioutc();

/// Reads a toolpath's parameters, converted with the zone's scale and gap.
[[nodiscard]] ToolData liouti(int toolpath);

/// Read without conversion: a toolpath's file, a named one, an open stream. Parameters beyond the
/// end of a short file are 0.
[[nodiscard]] ToolData lipar(int toolpath);
[[nodiscard]] ToolData lipnom(std::string_view file);
[[nodiscard]] ToolData lipars(LineStream& stream);

/// Writes the current tool, converted back. Like the writers below it yields `WF_NOCREATE` when the
/// file cannot be created, and throws `platform::IoError` when a write fails.
WfError ecoutc(const ToolData& tool);

/// Writes a toolpath's parameters, converted back.
WfError ecouti(int toolpath, const ToolData& tool);

/// Write without conversion: a toolpath's file, a named one, an open stream. Parameter 44 is
/// written as 3.
WfError ecpar(int toolpath, const ToolData& tool);
WfError ecpnom(std::string_view file, const ToolData& tool);
void ecpars(LineStream& stream, ToolData tool);

}  // namespace fravel::support
