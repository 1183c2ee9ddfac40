// Opening a binary record file of which nothing is known, and which may be damaged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/records/fichbin.hpp"
#include "programs/zonetool/invocation.hpp"

namespace fravel::zonetool {

/// Prints a line on standard output or on standard error.
using LinePrinter = void (*)(std::string_view);

/// Opens the file that the first word names, and says of which kind it is; nothing after an error
/// message. `print_error` takes those that come after the header has been read.
[[nodiscard]] std::optional<foundation::Unit> open_inspected(const Invocation& call,
                                                             LinePrinter print_error);

/// Whether the file holds all the records that its header counts, where the header says they are.
/// What follows them means nothing.
[[nodiscard]] bool holds_its_records(foundation::Unit& unit);

/// The message for an error code of the library.
[[nodiscard]] std::string library_error(const Invocation& call, WfError error);

/// The bytes that the records of a direct file take together, by its header.
[[nodiscard]] std::int64_t direct_records_size(const foundation::FichbinHeader& header);

/// The format of a direct file, without its last blank.
[[nodiscard]] std::string direct_format(const foundation::Unit& unit);

/// Prints what the sub-command does and how it is called, and gives `failure`.
[[nodiscard]] int fail_with_usage(const Invocation& call, std::string_view purpose);

}  // namespace fravel::zonetool
