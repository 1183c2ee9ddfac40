/*
 * Writes and reads records framed by their length at both ends. The writer packs a whole record
 * into the output buffer before committing it. The reader checks both lengths before any value is
 * unpacked, and its offset passes only records whose lengths agree, so a damaged one is met again
 * by the next read.
 */
#include "platform/io/unformatted_file.hpp"

#include <limits>

#include "platform/io/stop.hpp"

namespace fravel::platform {

std::optional<UnformattedWriter> UnformattedWriter::create(std::string_view name) {
    std::optional<File> file = File::open(name, Access::create);
    if (!file) return std::nullopt;
    return UnformattedWriter(std::move(*file));
}

std::int32_t UnformattedWriter::checked_length(std::size_t size) const {
    if (size > std::size_t{std::numeric_limits<std::int32_t>::max()}) {
        throw IoError(name(), "a record is too long");
    }
    return static_cast<std::int32_t>(size);
}

std::byte* UnformattedWriter::extend(std::size_t size) {
    std::string& pending = out_.pending();
    pending.append(size, '\0');
    return std::as_writable_bytes(std::span(pending)).last(size).data();
}

std::optional<UnformattedReader> UnformattedReader::open(std::string_view name) {
    std::optional<PagedFile> file = PagedFile::open(name, Access::read);
    if (!file) return std::nullopt;
    return UnformattedReader(std::move(*file));
}

ReadStatus UnformattedReader::next_record() {
    // The old view points into `record_`, whose bytes the resize below may move.
    unread_ = {};
    // Counted before the record is looked at, so that `fail` names the one that was missing or
    // damaged, not the last good one.
    ++record_number_;
    if (at_end()) return ReadStatus::end_of_file;

    std::int32_t length = 0;
    constexpr std::int64_t marker_size = sizeof length;
    if (!file_.read_at(offset_, std::as_writable_bytes(values_of(length))))
        return ReadStatus::error;
    // Checked before the resize, so that a damaged length cannot ask for more memory than the file
    // has bytes: with 20 left, at most 12 pass.
    if (length < 0 || length > bytes_left() - 2 * marker_size) return ReadStatus::error;

    record_.resize(length + marker_size);
    if (!file_.read_at(offset_ + marker_size, record_)) return ReadStatus::error;
    std::span<const std::byte> closing = std::span(record_).subspan(length);
    std::int32_t closing_length = 0;
    if (!unpack(closing, closing_length) || closing_length != length) return ReadStatus::error;

    unread_ = std::span(record_).first(length);
    offset_ += length + 2 * marker_size;
    return ReadStatus::ok;
}

void UnformattedReader::fail(std::string_view expected) const {
    throw IoError(name(), "record " + std::to_string(record_number_),
                  "expected " + std::string(expected));
}

void UnformattedReader::rewind() {
    offset_ = 0;
    record_number_ = 0;
    unread_ = {};
}

}  // namespace fravel::platform
