#include "support/text/openc2.hpp"

#include <algorithm>
#include <optional>
#include <span>

#include "support/text/charfuns.hpp"

namespace fravel::support {
namespace {

constexpr std::int64_t longest_read = 1023;
constexpr std::size_t longest_written = 1024;

std::optional<platform::Access> access_of(StreamMode mode) {
    switch (mode) {
        case StreamMode::update: return platform::Access::update;
        case StreamMode::read: return platform::Access::read;
        case StreamMode::create: return platform::Access::create;
        case StreamMode::append: return platform::Access::update_or_create;
    }
    return std::nullopt;
}

std::string_view up_to_zero_byte(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

}  // namespace

Result<LineStream> c2_open_stream(std::string_view name, StreamMode mode) {
    const std::optional<platform::Access> access = access_of(mode);
    if (!access) return WF_BADMODE;
    std::optional<platform::PagedFile> file = platform::PagedFile::open(name, *access);
    if (!file) return mode == StreamMode::create ? WF_NOCREATE : WF_NOTOPEN;
    return LineStream(*std::move(file), mode);
}

Result<LineStream> c2_open(std::string_view name, StreamMode mode) {
    return c2_open_stream(unpadded(name), mode);
}

StreamLine LineStream::c2_get_line() {
    const std::int64_t available = std::min(file_.size() - position_, longest_read);
    if (available <= 0) return {.code = WF_NOTFOUND};

    StreamLine line{.text = std::string(available, ' ')};
    if (!file_.read_at(position_, std::as_writable_bytes(std::span(line.text)))) {
        return {.code = WF_READERR};
    }
    if (const std::size_t end = line.text.find('\n'); end != std::string::npos) {
        line.text.resize(end + 1);
    } else if (available == longest_read) {
        line.code = WF_TOOLONG;
    } else {
        line.code = WF_READERR;
        line.lacks_line_end = true;
    }
    position_ += std::ssize(line.text);
    line.text.resize(line.text.find_last_not_of("\r\n") + 1);
    return line;
}

StreamLine LineStream::c2_read_line() {
    StreamLine line = c2_get_line();
    line.text.resize(up_to_zero_byte(line.text).size());
    return line;
}

WfError LineStream::c2_put_line(std::string_view text) {
    if (mode_ == StreamMode::read) return WF_WRITEERR;
    if (mode_ == StreamMode::append) position_ = file_.size();
    const std::string line = std::string(text) + "\r\n";
    if (!file_.write_at(position_, std::as_bytes(std::span(line)))) return WF_WRITEERR;
    position_ += std::ssize(line);
    return WF_OK;
}

WfError LineStream::c2_write_line(std::string_view text) {
    const std::string_view line = unpadded(text.substr(0, longest_written));
    return c2_put_line(line.empty() ? " " : up_to_zero_byte(line));
}

WfError LineStream::c2_close_stream() {
    return file_.close() ? WF_OK : WF_NOTOPEN;
}

}  // namespace fravel::support
