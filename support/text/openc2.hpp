// Line streams: byte-exact text files whose lines end in CR LF. Names are not expanded.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/diagnostics/error_codes.hpp"
#include "platform/io/paged_file.hpp"

namespace fravel::support {

enum class StreamMode {
    update = 0,  ///< Read and write an existing file.
    read = 1,    ///< Read an existing file.
    create = 2,  ///< A new or emptied file.
    append = 3,  ///< Write at the end of the file, which is created when missing.
};

/// What one read gave.
struct [[nodiscard]] StreamLine {
    std::string text;  ///< Without its line end.

    /// `WF_NOTFOUND` at the end of the file; `WF_TOOLONG` for the first 1023 characters of a longer
    /// line, whose rest comes next; `WF_READERR` on a failure, or for a last line without its end.
    WfError code = WF_OK;
    bool lacks_line_end = false;

    /// Whether the text is a complete line, be it a last one without its end.
    [[nodiscard]] bool is_whole() const { return code == WF_OK || lacks_line_end; }
};

/// An open line stream. Writes are buffered: a failure may show only at the close. One that shows
/// in the destructor is noted as lost output.
class LineStream {
public:
    LineStream(platform::PagedFile file, StreamMode mode) : file_(std::move(file)), mode_(mode) {}

    /// Reads the next line, up to its first zero byte.
    StreamLine c2_read_line();

    /// Writes at most 1024 characters of the text, without trailing blanks but at least one
    /// character, as one line; `WF_WRITEERR` on a failure.
    WfError c2_write_line(std::string_view text);

    /// Closes the stream; `WF_NOTOPEN` when that, or an earlier write, failed.
    WfError c2_close() { return c2_close_stream(); }

    /// Reads the bytes of the next line.
    StreamLine c2_get_line();

    /// Writes the text as it is and the line end.
    WfError c2_put_line(std::string_view text);

    /// Writes what is buffered and closes the file.
    WfError c2_close_stream();

    [[nodiscard]] const std::string& name() const { return file_.name(); }

private:
    platform::PagedFile file_;
    StreamMode mode_;
    std::int64_t position_ = 0;
};

/// Opens a stream; `WF_NOCREATE` when the file cannot be created, else `WF_NOTOPEN`.
Result<LineStream> c2_open_stream(std::string_view name, StreamMode mode);

/// `c2_open_stream` for a name that may have trailing blanks.
Result<LineStream> c2_open(std::string_view name, StreamMode mode);

}  // namespace fravel::support
