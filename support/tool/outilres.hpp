// The cutter-location file outil<N>.res: a header line, then one line for each location.
#pragma once

#include <optional>
#include <string_view>

#include "foundation/space/vec.hpp"
#include "platform/io/text_file.hpp"

namespace fravel::support {

struct ResultHeader {
    float real = 0;
    int integer = 0;
};

struct CutterLocation {
    Vec3 point;
    int code = 0;
};

/// A file whose header has been read.
struct OpenResultFile {
    platform::TextReader file;
    ResultHeader header;
};

/// Opens a named file; nothing when it is missing or has no header.
[[nodiscard]] std::optional<OpenResultFile> oufres(std::string_view name);

/// `oufres` on a toolpath's file.
[[nodiscard]] std::optional<OpenResultFile> ouvres(int toolpath);

/// Reads the next location; nothing at the end of the file. A line that holds none, or one a
/// million or more away, throws `platform::IoError`.
[[nodiscard]] std::optional<CutterLocation> lipres(platform::TextReader& file);

/// Creates a named file and writes its header. A failure is fatal.
[[nodiscard]] platform::TextWriter crfres(std::string_view name, ResultHeader header);

/// `crfres` on a toolpath's file.
[[nodiscard]] platform::TextWriter creres(int toolpath, ResultHeader header);

/// Writes one location or separator. A failure is fatal.
void ecores(platform::TextWriter& file, CutterLocation location);

}  // namespace fravel::support
