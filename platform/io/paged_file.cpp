/*
 * Reads and writes are cut at page boundaries and copied through a fixed set of buffers. `page_at`
 * finds or loads a page, and `store` writes back its changed range, on eviction or from `flush`.
 * Meanwhile `size_` may run ahead of the file itself. A failed write sets `write_failed_`, which
 * blocks further writes until another file is moved in.
 */
#include "platform/io/paged_file.hpp"

#include <algorithm>
#include <utility>

#include "platform/io/stop.hpp"

namespace fravel::platform {

std::optional<PagedFile> PagedFile::open(std::string_view name, Access access) {
    std::optional<File> file = File::open(name, access);
    if (!file) return std::nullopt;
    return PagedFile(std::move(*file), access != Access::read);
}

PagedFile::PagedFile(File file, bool writable)
    : file_(std::move(file)), size_(file_.size()), writable_(writable) {}

PagedFile& PagedFile::operator=(PagedFile&& other) noexcept {
    // The old file's changed pages must be stored before its handle and buffers are replaced.
    close_or_note_loss();
    file_ = std::move(other.file_);
    size_ = other.size_;
    pages_ = std::move(other.pages_);
    current_ = other.current_;
    uses_ = other.uses_;
    writable_ = other.writable_;
    write_failed_ = other.write_failed_;
    return *this;
}

bool PagedFile::read_at(std::int64_t offset, std::span<std::byte> bytes) {
    // Subtracting on the right avoids the overflow that `offset` plus the length could cause.
    if (!file_.is_open() || offset < 0 || std::ssize(bytes) > size_ - offset) return false;
    while (!bytes.empty()) {
        const Page* const page = page_at(offset);
        if (page == nullptr) return false;
        const std::size_t first = offset - page->offset;
        const std::size_t count = std::min(bytes.size(), page_size - first);
        std::copy_n(page->bytes->begin() + first, count, bytes.begin());
        bytes = bytes.subspan(count);
        offset += static_cast<std::int64_t>(count);
    }
    return true;
}

bool PagedFile::write_at(std::int64_t offset, std::span<const std::byte> bytes) {
    if (!file_.is_open() || !writable_ || write_failed_ || offset < 0) return false;
    while (!bytes.empty()) {
        Page* const page = page_at(offset);
        if (page == nullptr) {
            // Even a failed load counts as a failed write, since part of the bytes may already lie
            // in earlier pages.
            write_failed_ = true;
            return false;
        }
        const std::size_t first = offset - page->offset;
        const std::size_t count = std::min(bytes.size(), page_size - first);
        std::copy_n(bytes.begin(), count, page->bytes->begin() + first);
        // One range covers all changes: writes to bytes 10 to 19 and 100 to 109 make it 10 to 110,
        // and the bytes between go out as the page holds them.
        page->changed_from = std::min(page->changed_from, first);
        page->changed_to = std::max(page->changed_to, first + count);
        bytes = bytes.subspan(count);
        offset += static_cast<std::int64_t>(count);
        size_ = std::max(size_, offset);
    }
    return true;
}

bool PagedFile::flush() {
    for (Page& page : pages_) {
        if (!store(page)) return false;
    }
    return !write_failed_;
}

bool PagedFile::close() {
    if (!file_.is_open()) return !write_failed_;
    const bool flushed = flush();
    // `file_.close()` comes first so that a failed flush still closes the file.
    return file_.close() && flushed;
}

void PagedFile::close_or_note_loss() noexcept {
    if (file_.is_open() && !close()) note_lost_output(name());
}

/// The page that holds the offset, loaded in place of the one least recently used when it is not
/// cached.
PagedFile::Page* PagedFile::page_at(std::int64_t offset) {
    // The page size is a power of two, so the mask clears the low 14 bits: offset 20000 gives
    // 16384.
    const std::int64_t start = offset & -static_cast<std::int64_t>(page_size);
    // The current page was the last one stamped, so its `last_use` is already the highest and
    // needs no update.
    if (pages_[current_].offset == start) return &pages_[current_];

    auto page = std::ranges::find(pages_, start, &Page::offset);
    if (page == pages_.end()) {
        page = std::ranges::min_element(pages_, {}, &Page::last_use);
        // The old changes must reach the file before `load` reuses the buffer.
        if (!store(*page) || !load(*page, start)) return nullptr;
    }
    page->last_use = ++uses_;
    current_ = page - pages_.begin();
    return &*page;
}

bool PagedFile::load(Page& page, std::int64_t offset) {
    if (!page.bytes)
        page.bytes = std::make_unique_for_overwrite<std::array<std::byte, page_size>>();
    // A page that starts at or past the known end is not read; it begins as zeros.
    const std::optional<std::size_t> count =
        offset < size_ ? file_.read_at(offset, *page.bytes) : 0;
    // After a failed read, -1 keeps the spoilt buffer from being found as a page, as no page
    // starts there.
    page.offset = count ? offset : -1;
    if (count) std::fill(page.bytes->begin() + *count, page.bytes->end(), std::byte{0});
    return count.has_value();
}

bool PagedFile::store(Page& page) {
    if (page.changed_from >= page.changed_to) return true;
    if (write_failed_) return false;

    // Resetting the range also marks the page as unchanged; if the write fails, only
    // `write_failed_` remembers it.
    const std::size_t from = std::exchange(page.changed_from, page_size);
    const std::size_t to = std::exchange(page.changed_to, 0);
    write_failed_ = !file_.write_at(page.offset + static_cast<std::int64_t>(from),
                                    std::span(*page.bytes).subspan(from, to - from));
    return !write_failed_;
}

}  // namespace fravel::platform
