#pragma once

#include "foundation/space/vec.hpp"
#include "platform/io/unformatted_file.hpp"

namespace fravel::edgechain {

/// Writes $TMP/milieu.tmp anew: records of x, y, 0, 0, with a separator before each chain and
/// after the last. A failure throws `platform::IoError`.
class ChainFile {
public:
    ChainFile();

    void write(const Polyline& chain);

    /// Closes the file with its last separator.
    void finish();

    /// Closes it without: it holds the chains so far.
    void break_off() { file_.close(); }

private:
    platform::UnformattedWriter file_;
};

}  // namespace fravel::edgechain
