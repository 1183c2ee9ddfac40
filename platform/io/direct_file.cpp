/*
 * Reads and writes fixed-length records of a paged file by number, through a single buffer of
 * exactly one record. A write checks the number and the size, fills the buffer and stores it
 * whole. A read loads a whole record, then unpacks it or hands out a view of the buffer, which the
 * next operation overwrites.
 */
#include "platform/io/direct_file.hpp"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/io/stop.hpp"

namespace fravel::platform {
namespace {

std::string place(std::int64_t record) {
    return "record " + std::to_string(record);
}

}  // namespace

std::optional<DirectFile> DirectFile::open(std::string_view name, Access access,
                                           std::size_t record_length) {
    // `record_count` divides by this length.
    assert(record_length > 0);
    std::optional<PagedFile> file = PagedFile::open(name, access);
    if (!file) return std::nullopt;
    return DirectFile(std::move(*file), record_length);
}

// From here on the size of the buffer is the record length, so nothing may resize it.
DirectFile::DirectFile(PagedFile file, std::size_t record_length)
    : file_(std::move(file)), record_(record_length) {}

void DirectFile::write_text(std::int64_t record, std::string_view text) {
    pack(begin_record(record, text.size(), std::byte{' '}), text);
    store(record);
}

std::optional<std::string_view> DirectFile::read_text(std::int64_t record) {
    if (!load(record)) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(record_.data()), record_.size());
}

void DirectFile::fail(std::int64_t record, std::string_view expected) const {
    throw IoError(name(), place(record), "expected " + std::string(expected));
}

void DirectFile::close() {
    if (!file_.close()) throw IoError(name(), "cannot write: " + last_failure());
}

// Only the bytes from `used` on get the filler. The caller must pack exactly `used` bytes before
// them, or bytes of an earlier record stay.
std::byte* DirectFile::begin_record(std::int64_t record, std::size_t used, std::byte filler) {
    if (record < 1) throw IoError(name(), place(record), "records are numbered from 1");
    if (used > record_.size()) throw IoError(name(), place(record), "the values do not fit");
    std::ranges::fill(std::span(record_).subspan(used), filler);
    return record_.data();
}

void DirectFile::store(std::int64_t record) {
    // With a length of 80, record 3 starts at byte 160.
    if (file_.write_at((record - 1) * length(), record_)) return;
    const std::string reason = last_failure();
    throw IoError(name(), place(record), "cannot write: " + reason);
}

bool DirectFile::load(std::int64_t record) {
    // A partial last record does not count: 200 bytes at length 80 are 2 records, so record 3
    // gives false.
    if (record < 1 || record > record_count()) return false;
    if (file_.read_at((record - 1) * length(), record_)) return true;
    const std::string reason = last_failure();
    throw IoError(name(), place(record), "cannot read: " + reason);
}

}  // namespace fravel::platform
