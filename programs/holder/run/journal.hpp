// What the check keeps in a toolpath's journal.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/diagnostics/error_codes.hpp"

namespace fravel::holder {

/// The numbered records.
enum JournalRecord : int {
    JREC_STATUS = 6,           ///< "0", or the text of a failure.
    JREC_MAX_DEPTH = 7,        ///< The deepest collision.
    JREC_FREE_LENGTH = 8,      ///< The tool length that avoids every collision.
    JREC_HOLDER_FILE = 9,      ///< Written by the front-end: the name of the holder's description.
    JREC_HOLDER_TOUCHED = 10,  ///< 1 when the reference region was touched, else 0.
};

/// Stores the text in the place of the record's present one, and yields the record's position.
Result<int> put_journal_text(int toolpath, JournalRecord record, std::string_view text);

/// The text of the first record of that number.
[[nodiscard]] std::optional<std::string> get_journal_text(int toolpath, JournalRecord record);

/// Makes (value, 0) the journal's only `CO` record.
WfError set_journal_co(int toolpath, int value);

}  // namespace fravel::holder
