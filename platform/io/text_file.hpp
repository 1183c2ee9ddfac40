// Text files, read and written line by line. Names are taken as they are, without expansion.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/io/layout.hpp"
#include "platform/io/list_directed.hpp"
#include "platform/io/output_buffer.hpp"
#include "platform/os/file.hpp"

namespace fravel::platform {

/// Reads lines of any length, ended by LF, CR LF or the end of the file. A failure of the device
/// always throws `IoError`: it is never taken for the end of the file.
class TextReader final : public LineSource {
public:
    [[nodiscard]] static std::optional<TextReader> open(std::string_view name);

    [[nodiscard]] std::optional<std::string_view> next_line() override;

    /// The next line, which must be there: otherwise `fail(expected)`.
    std::string_view require_line(std::string_view expected);

    /// One list-directed read, for a caller with an error path.
    template <class... Items>
    ReadStatus try_read(Items&&... items) {
        return ListInput(*this).read(items...);
    }

    /// One list-directed read that must succeed: otherwise `fail(expected)`.
    template <class... Items>
    void read(std::string_view expected, Items&&... items) {
        if (try_read(items...) != ReadStatus::ok) fail(expected);
    }

    /// Steps back one line, so that the line read last comes again. Right after the end of the
    /// file was met, steps back over that alone.
    void backspace();
    void rewind();

    /// Throws the `IoError` that names the file, the current line and what was `expected` there.
    [[noreturn]] void fail(std::string_view expected) const;

    [[nodiscard]] const std::string& name() const { return file_.name(); }

    /// The number of the line read last, from 1.
    [[nodiscard]] std::int64_t line_number() const { return line_number_; }

    /// Bytes not yet read. Check a count from the file against this before allocating by it.
    [[nodiscard]] std::int64_t bytes_left() const;

private:
    explicit TextReader(File file);

    bool read_more();
    void move_to(std::int64_t offset);
    [[nodiscard]] std::int64_t position() const;
    [[nodiscard]] std::int64_t start_of_line_before(std::int64_t offset) const;

    File file_;
    std::int64_t size_;
    std::vector<char> window_;
    std::int64_t window_offset_ = 0;  ///< Where in the file the window begins.
    std::size_t next_ = 0;            ///< The first unread byte of the window.
    std::size_t filled_ = 0;
    std::int64_t line_number_ = 0;
    bool met_end_ = false;
};

/// Writes lines ended by LF. A failed write or close throws `IoError`. Close a result explicitly
/// before anything vouches for it.
class TextWriter {
public:
    /// A new or emptied file.
    [[nodiscard]] static std::optional<TextWriter> create(std::string_view name);

    /// Writes after the last line of the file, which is created when missing.
    [[nodiscard]] static std::optional<TextWriter> append(std::string_view name);

    explicit TextWriter(File file) : out_(std::move(file)) {}

    /// One line of texts and fields (`layout.hpp`), side by side.
    template <class... Fields>
    void write_line(const Fields&... fields) {
        (append_field(out_.pending(), fields, Fit::exact), ...);
        end_line();
    }

    /// As `write_line`, for a line that is read back list-directed (`Fit::apart`).
    template <class... Fields>
    void write_line_apart(const Fields&... fields) {
        (append_field(out_.pending(), fields, Fit::apart), ...);
        end_line();
    }

    /// One list-directed line.
    template <class... Items>
    void write_list(const Items&... items) {
        ListOutput(out_.pending()).write(items...);
        end_line();
    }

    void flush() { out_.flush(); }
    void close() { out_.close(); }

    [[nodiscard]] const std::string& name() const { return out_.name(); }

private:
    void end_line() {
        out_.pending() += '\n';
        out_.commit();
    }

    OutputBuffer out_;
};

}  // namespace fravel::platform
