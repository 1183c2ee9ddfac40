/*
 * Reads lines through a window onto the file, and opens files for writing from the start or at
 * their end. `window_offset_` is the file offset of the window's first byte, and `next_` and
 * `filled_` bound the unread bytes in it. `next_line` returns views into the window, which
 * `read_more` may shift or reallocate, so a line must be used or copied before the next read.
 * `backspace` and `rewind` reuse the window when their target lies inside it.
 */
#include "platform/io/text_file.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "platform/io/stop.hpp"

namespace fravel::platform {
namespace {

constexpr std::size_t first_window_size = 1 << 12;
constexpr std::size_t usual_window_size = 1 << 16;

std::string_view without_carriage_return(std::string_view line) {
    while (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

std::size_t read_or_throw(const File& file, std::int64_t offset, std::span<char> text) {
    const std::optional<std::size_t> count = file.read_at(offset, std::as_writable_bytes(text));
    if (!count) throw IoError(file.name(), "cannot read: " + last_failure());
    return *count;
}

}  // namespace

std::optional<TextReader> TextReader::open(std::string_view name) {
    std::optional<File> file = File::open(name, Access::read);
    if (!file) return std::nullopt;
    return TextReader(std::move(*file));
}

TextReader::TextReader(File file)
    : file_(std::move(file)), size_(file_.size()), window_(first_window_size) {}

std::optional<std::string_view> TextReader::next_line() {
    const auto unread = [this] {
        return std::string_view(window_.data() + next_, filled_ - next_);
    };

    std::size_t end = unread().find('\n');
    while (end == std::string_view::npos) {
        // `read_more` keeps the unread bytes in order at the front, so the search can go on behind
        // those already searched.
        const std::size_t searched = unread().size();
        if (!read_more()) break;
        end = unread().find('\n', searched);
    }
    // A last line without a line end still counts as a line; the end is met only when no bytes are
    // left.
    met_end_ = unread().empty();
    if (met_end_) return std::nullopt;

    const std::string_view line = unread().substr(0, end);
    // Without `min`, the 1 added for the line end would pass the filled bytes after a last line
    // that has none.
    next_ = std::min(next_ + line.size() + 1, filled_);
    ++line_number_;
    return without_carriage_return(line);
}

/// Moves the unread bytes to the front of the window and fills the rest. False at the end of the
/// file, which is where it ended when it was opened: a device that never ends is empty.
bool TextReader::read_more() {
    if (window_offset_ + static_cast<std::int64_t>(filled_) >= size_) return false;

    std::copy(window_.data() + next_, window_.data() + filled_, window_.data());
    window_offset_ += static_cast<std::int64_t>(next_);
    filled_ -= std::exchange(next_, 0);
    // The window doubles when an unfinished line fills it, or, below the usual size, once reading
    // has moved on from the start of the file. A short file with short lines keeps the small
    // window.
    const bool is_long_file = window_offset_ > 0 && window_.size() < usual_window_size;
    if (is_long_file || filled_ == window_.size()) window_.resize(2 * window_.size());

    const std::size_t count =
        read_or_throw(file_, window_offset_ + static_cast<std::int64_t>(filled_),
                      std::span(window_).subspan(filled_));
    filled_ += count;
    // Reading nothing before `size_` means that the file has shrunk, and counts as its end.
    return count > 0;
}

std::string_view TextReader::require_line(std::string_view expected) {
    const std::optional<std::string_view> line = next_line();
    if (!line) fail(expected);
    return *line;
}

void TextReader::backspace() {
    // After a read that met the end, the first call only takes back that attempt; the next one
    // goes to the start of the last line.
    if (std::exchange(met_end_, false) || line_number_ == 0) return;
    move_to(start_of_line_before(position()));
    --line_number_;
}

void TextReader::rewind() {
    move_to(0);
    line_number_ = 0;
    met_end_ = false;
}

void TextReader::fail(std::string_view expected) const {
    const std::string line = "line " + std::to_string(line_number_ + (met_end_ ? 1 : 0));
    throw IoError(name(), line,
                  "expected " + std::string(expected) + (met_end_ ? ", but the file ends" : ""));
}

std::int64_t TextReader::bytes_left() const {
    // A file that has grown since it was opened can be read past `size_`, which would make the
    // difference negative.
    return std::max<std::int64_t>(size_ - position(), 0);
}

std::int64_t TextReader::position() const {
    return window_offset_ + static_cast<std::int64_t>(next_);
}

void TextReader::move_to(std::int64_t offset) {
    // A target before the window empties it, and the next read fills it from there. Callers pass
    // no offset beyond the current position, so `next_` stays within the filled bytes.
    if (offset < window_offset_) {
        window_offset_ = offset;
        filled_ = 0;
    }
    next_ = offset - window_offset_;
}

/// Where the line begins whose last byte lies just before `offset`.
std::int64_t TextReader::start_of_line_before(std::int64_t offset) const {
    std::array<char, 256> earlier{};
    // `end` leaves out the line's own last byte, usually its line end. In "ab\ncd\n" from offset
    // 6, the search covers the first 5 bytes, finds the line end at 2 and returns 3.
    for (std::int64_t end = offset - 1; end > 0;) {
        std::int64_t begin = window_offset_;
        const char* text = window_.data();
        // The window is searched first, then the file before it, in blocks of at most 256 bytes.
        if (end <= window_offset_) {
            begin = std::max<std::int64_t>(end - std::ssize(earlier), 0);
            read_or_throw(file_, begin, earlier);
            text = earlier.data();
        }
        const std::size_t line_end = std::string_view(text, end - begin).rfind('\n');
        if (line_end != std::string_view::npos)
            return begin + static_cast<std::int64_t>(line_end) + 1;
        end = begin;
    }
    return 0;
}

std::optional<TextWriter> TextWriter::create(std::string_view name) {
    std::optional<File> file = File::open(name, Access::create);
    if (!file) return std::nullopt;
    return TextWriter(std::move(*file));
}

std::optional<TextWriter> TextWriter::append(std::string_view name) {
    std::optional<File> file = File::open(name, Access::append);
    if (!file) return std::nullopt;

    // Starts as a line end so that an empty file gets no extra line; an unfinished last line is
    // ended below, before new text can join it.
    char last = '\n';
    if (const std::int64_t size = file->size(); size > 0)
        read_or_throw(*file, size - 1, {&last, 1});
    TextWriter writer(std::move(*file));
    if (last != '\n') writer.end_line();
    return writer;
}

}  // namespace fravel::platform
