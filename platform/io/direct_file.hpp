#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/paged_file.hpp"
#include "platform/io/record_values.hpp"

namespace fravel::platform {

/// A file of records of one length, numbered from 1, without markers or line ends. A record holds
/// values (`record_values.hpp`) filled up with zeros, or a text filled up with blanks. A failed
/// write or close, and what does not fit its record, throws `IoError`.
class DirectFile {
public:
    [[nodiscard]] static std::optional<DirectFile> open(std::string_view name, Access access,
                                                        std::size_t record_length);

    template <class... Items>
    void write(std::int64_t record, const Items&... items) {
        pack(begin_record(record, packed_size(items...), std::byte{0}), items...);
        store(record);
    }

    void write_text(std::int64_t record, std::string_view text);

    /// False when the file has no such record, or the items take more than a record holds.
    template <class... Items>
    [[nodiscard]] bool try_read(std::int64_t record, Items&&... items) {
        std::span<const std::byte> bytes = record_;
        return load(record) && unpack(bytes, items...);
    }

    /// As `try_read`, for a record that must be there: otherwise `fail(record, expected)`.
    template <class... Items>
    void read(std::int64_t record, std::string_view expected, Items&&... items) {
        if (!try_read(record, items...)) fail(record, expected);
    }

    /// The whole record, valid until the next operation; nothing when the file has no such record.
    [[nodiscard]] std::optional<std::string_view> read_text(std::int64_t record);

    /// Throws the `IoError` that names the file, the record and what was `expected` there.
    [[noreturn]] void fail(std::int64_t record, std::string_view expected) const;

    void close();

    [[nodiscard]] const std::string& name() const { return file_.name(); }

    /// The number of whole records in the file.
    [[nodiscard]] std::int64_t record_count() const { return file_.size() / length(); }

private:
    DirectFile(PagedFile file, std::size_t record_length);

    [[nodiscard]] std::int64_t length() const { return std::ssize(record_); }
    std::byte* begin_record(std::int64_t record, std::size_t used, std::byte filler);
    void store(std::int64_t record);
    bool load(std::int64_t record);

    PagedFile file_;
    std::vector<std::byte> record_;
};

}  // namespace fravel::platform
