// Unformatted sequential files. A record is its length in bytes as a little-endian int32, its
// values (`record_values.hpp`) and the length again.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/io/list_directed.hpp"
#include "platform/io/output_buffer.hpp"
#include "platform/io/paged_file.hpp"
#include "platform/io/record_values.hpp"

namespace fravel::platform {

/// A failed write or close throws `IoError`. Close a result explicitly before anything vouches
/// for it.
class UnformattedWriter {
public:
    /// A new or emptied file.
    [[nodiscard]] static std::optional<UnformattedWriter> create(std::string_view name);

    /// Writes one record.
    template <class... Items>
    void write(const Items&... items) {
        const std::int32_t length = checked_length(packed_size(items...));
        pack(extend(packed_size(length, items..., length)), length, items..., length);
        out_.commit();
    }

    void close() { out_.close(); }

    [[nodiscard]] const std::string& name() const { return out_.name(); }

private:
    explicit UnformattedWriter(File file) : out_(std::move(file)) {}

    [[nodiscard]] std::int32_t checked_length(std::size_t size) const;
    std::byte* extend(std::size_t size);

    OutputBuffer out_;
};

class UnformattedReader {
public:
    [[nodiscard]] static std::optional<UnformattedReader> open(std::string_view name);

    /// Reads the next record into the items; it may hold more than they take. `end_of_file` only
    /// exactly between two records: a record that is cut off, damaged or too short is an `error`.
    template <class... Items>
    ReadStatus try_read(Items&&... items) {
        const ReadStatus status = next_record();
        if (status != ReadStatus::ok) return status;
        return unpack(unread_, items...) ? ReadStatus::ok : ReadStatus::error;
    }

    /// As `try_read`, for a record that must be there: otherwise `fail(expected)`.
    template <class... Items>
    void read(std::string_view expected, Items&&... items) {
        if (try_read(items...) != ReadStatus::ok) fail(expected);
    }

    /// Takes further values from the record read last: otherwise `fail(expected)`.
    template <class... Items>
    void read_on(std::string_view expected, Items&&... items) {
        if (!unpack(unread_, items...)) fail(expected);
    }

    /// Throws the `IoError` that names the file, the current record and what was `expected` there.
    [[noreturn]] void fail(std::string_view expected) const;

    void rewind();

    [[nodiscard]] const std::string& name() const { return file_.name(); }
    [[nodiscard]] bool at_end() const { return bytes_left() == 0; }

    /// Bytes of the record read last that no item has taken.
    [[nodiscard]] std::size_t bytes_left_in_record() const { return unread_.size(); }

    /// Bytes after that record. Check a count from the file against this before allocating by it.
    [[nodiscard]] std::int64_t bytes_left() const { return file_.size() - offset_; }

private:
    explicit UnformattedReader(PagedFile file) : file_(std::move(file)) {}

    ReadStatus next_record();

    PagedFile file_;
    std::int64_t offset_ = 0;
    std::int64_t record_number_ = 0;
    std::vector<std::byte> record_;
    std::span<const std::byte> unread_;
};

}  // namespace fravel::platform
