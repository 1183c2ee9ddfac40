#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/os/file.hpp"

namespace fravel::platform {

/// Bytes at any offset of a file, through a few cached pages, so that a run of small accesses, or
/// a few runs in turn, costs one system call per page. Failures are returned, not thrown; after a
/// failed write every later write, flush and close fails too.
///
/// Changed pages reach the file in no particular order: where the order matters to a reader that
/// survives this process, `flush` between the writes.
class PagedFile {
public:
    [[nodiscard]] static std::optional<PagedFile> open(std::string_view name, Access access);

    PagedFile(PagedFile&& other) noexcept = default;
    PagedFile& operator=(PagedFile&& other) noexcept;

    /// Closes the file; a failure is noted as lost output.
    ~PagedFile() { close_or_note_loss(); }

    [[nodiscard]] const std::string& name() const { return file_.name(); }

    /// Bytes in the file, counting those not yet flushed.
    [[nodiscard]] std::int64_t size() const { return size_; }

    /// False unless all the bytes are there.
    [[nodiscard]] bool read_at(std::int64_t offset, std::span<std::byte> bytes);

    /// A gap before `offset` reads as zeros.
    [[nodiscard]] bool write_at(std::int64_t offset, std::span<const std::byte> bytes);

    [[nodiscard]] bool flush();
    [[nodiscard]] bool close();

private:
    static constexpr std::size_t page_size = 1 << 14;
    static constexpr std::size_t page_count = 16;

    struct Page {
        std::unique_ptr<std::array<std::byte, page_size>> bytes;
        std::int64_t offset = -1;
        std::size_t changed_from = page_size;
        std::size_t changed_to = 0;
        std::uint64_t last_use = 0;
    };

    PagedFile(File file, bool writable);

    Page* page_at(std::int64_t offset);
    bool load(Page& page, std::int64_t offset);
    bool store(Page& page);
    void close_or_note_loss() noexcept;

    File file_;
    std::int64_t size_;
    std::array<Page, page_count> pages_;
    std::size_t current_ = 0;
    std::uint64_t uses_ = 0;
    bool writable_;
    bool write_failed_ = false;
};

}  // namespace fravel::platform
