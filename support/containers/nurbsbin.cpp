/*
 * Writes and reads tagged records at a single position that both directions share and advance. The
 * tag alone decides how many words follow and how each real is converted, so `payload_of` governs
 * both directions. The real-valued calls convert and then go through `nbin_put` and `nbin_get`,
 * which handle the stored words. Opening an existing file compares its first word with 256 to
 * learn whether words must be byte-swapped on reading.
 */
#include "support/containers/nurbsbin.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/io/stop.hpp"
#include "platform/io/text.hpp"
#include "platform/os/console.hpp"

namespace fravel::support {
namespace {

constexpr std::int32_t byte_order_word = 256;

enum class Word { raw, integer };

struct Payload {
    std::size_t size = 0;  ///< Words; none for an unknown tag.
    std::array<Word, 2> words{};
};

// One-word tags leave the second entry at its default, `raw`, so converting the unused second
// value cannot throw.
constexpr Payload payload_of(char tag) {
    switch (tag) {
        case 'b':
        case 'p': return {2, {Word::raw, Word::raw}};
        case 'c':
        case 'r': return {2, {Word::integer, Word::integer}};
        case 'd':
        case 'm': return {1, {Word::integer}};
        case 'e':
        case 'n': return {2, {Word::raw, Word::integer}};
        case 'f': return {1, {Word::raw}};
        default: return {};
    }
}

std::int32_t stored(float value, Word word, std::string_view file) {
    if (word == Word::raw) return std::bit_cast<std::int32_t>(value);
    constexpr float limit = 2147483648.0F;
    // The upper bound is strict because 2147483648 is one more than the largest 32-bit integer,
    // which a float cannot hold exactly. NaN fails both comparisons and reaches the throw.
    // Accepted values lose their fraction: 2.9 gives 2 and -2.9 gives -2.
    if (value >= -limit && value < limit) return static_cast<std::int32_t>(value);
    throw platform::IoError(file, platform::format_text("%g does not fit an integer", value));
}

float restored(std::int32_t value, Word word) {
    // An integer beyond 2^24 in size may be rounded here, since a float has 24 significant bits.
    return word == Word::raw ? std::bit_cast<float>(value) : static_cast<float>(value);
}

}  // namespace

TaggedFile::TaggedFile(platform::PagedFile file) : file_(std::move(file)) {}

std::optional<TaggedFile> TaggedFile::nbin_fopen(std::string_view path, TaggedMode mode) {
    const bool create = mode == TaggedMode::create;
    std::optional<platform::PagedFile> opened = platform::PagedFile::open(
        path, create ? platform::Access::create : platform::Access::update);
    if (!opened) return std::nullopt;

    TaggedFile file(*std::move(opened));
    std::array word{byte_order_word};
    if (create) {
        file.write(std::as_bytes(std::span(word)));
    } else if (file.read(std::as_writable_bytes(std::span(word)))) {
        // In the opposite byte order 256 reads as 65536. A file too short to hold the word still
        // opens, and its words are taken in the machine's order.
        file.other_byte_order_ = word[0] != byte_order_word;
    }
    return file;
}

void TaggedFile::write(std::span<const std::byte> bytes) {
    if (!file_.write_at(position_, bytes)) throw platform::IoError(file_.name(), "cannot write");
    position_ += std::ssize(bytes);
}

/// What is cut short is passed over, so that none of it is taken for a further record.
bool TaggedFile::read(std::span<std::byte> bytes) {
    const bool whole = file_.read_at(position_, bytes);
    position_ = std::min(position_ + std::ssize(bytes), file_.size());
    return whole;
}

bool TaggedFile::nbin_put(const TaggedWords& record) {
    const std::size_t size = payload_of(record.tag).size;
    // Checked before the tag is written, so that an unknown tag leaves no stray byte in the file.
    if (size == 0) return false;
    write(std::as_bytes(std::span(&record.tag, 1)));
    write(std::as_bytes(std::span(record.words).first(size)));
    return true;
}

std::optional<TaggedWords> TaggedFile::nbin_get() {
    TaggedWords record;
    if (!read(std::as_writable_bytes(std::span(&record.tag, 1)))) return std::nullopt;
    const std::span words = std::span(record.words).first(payload_of(record.tag).size);
    // An unknown tag gives no length to skip, so the position then stays just after the tag.
    if (words.empty() || !read(std::as_writable_bytes(words))) return std::nullopt;

    if (other_byte_order_) {
        // Only the words in use are reversed; the tag is a single byte and has no order.
        for (std::int32_t& word : words) {
            std::ranges::reverse(std::as_writable_bytes(std::span(&word, 1)));
        }
    }
    return record;
}

bool TaggedFile::nbin_write(char tag, float first, float second) {
    const auto [first_word, second_word] = payload_of(tag).words;
    // For an unknown tag both conversions are raw and cannot throw, so the refusal comes from
    // `nbin_put`.
    return nbin_put(
        {tag,
         {stored(first, first_word, file_.name()), stored(second, second_word, file_.name())}});
}

void TaggedFile::write_points(std::span<const Vec2> points) {
    constexpr std::size_t record_size = 1 + sizeof(Vec2);
    // Filling the buffer with the tag puts it at the head of every record; the copies below
    // overwrite everything else. The points then go out in one write.
    std::vector<std::byte> records(points.size() * record_size, std::byte{'p'});
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Copied as bytes because the one-byte tag leaves the coordinates unaligned.
        std::memcpy(&records[i * record_size + 1], &points[i], sizeof(Vec2));
    }
    write(records);
}

std::optional<TaggedRecord> TaggedFile::nbin_read() {
    const std::optional<TaggedWords> record = nbin_get();
    if (!record) return std::nullopt;
    const auto [first_word, second_word] = payload_of(record->tag).words;
    return TaggedRecord{record->tag, restored(record->words[0], first_word),
                        restored(record->words[1], second_word)};
}

void TaggedFile::nbin_close() {
    // Copied before the close so that the error can still give the name afterwards.
    const std::string name = file_.name();
    if (!file_.close()) throw platform::IoError(name, "cannot write");
}

TaggedFile nbin_open(std::string_view name, TaggedMode mode) {
    name = platform::trim_right(name);
    std::optional<TaggedFile> file = TaggedFile::nbin_fopen(name, mode);
    if (file) return *std::move(file);

    platform::console_line(platform::format_text("*** Cannot open file %s in mode %s.", name,
                                                 mode == TaggedMode::create ? "w+b" : "r+b"));
    throw platform::Stop{-1};
}

}  // namespace fravel::support
