// Tagged binary record files: the byte-order word 256, then records of a tag byte and one or two
// 4-byte words. A real goes into a word as it is, or truncated to an integer:
//
//     b, p   real, real          c, r   integer, integer       e, n   real, integer
//     f      real                d, m   integer
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/space/vec.hpp"
#include "platform/io/paged_file.hpp"

namespace fravel::support {

enum class TaggedMode { existing = 0, create = 1 };

/// A record as its user sees it. The second value of a one-value tag is 0.
struct TaggedRecord {
    char tag = 0;
    float first = 0;
    float second = 0;
};

/// A record as the file holds it, in the machine's byte order.
struct TaggedWords {
    char tag = 0;
    std::array<std::int32_t, 2> words{};
};

/// An open tagged file. A failed write or close, and a real that does not fit its integer, throw
/// `platform::IoError`. Close a result explicitly before anything vouches for it.
class TaggedFile {
public:
    /// Opens the file and writes or reads the byte-order word; nothing when it does not open.
    [[nodiscard]] static std::optional<TaggedFile> nbin_fopen(std::string_view path,
                                                              TaggedMode mode);

    /// Writes one record; false, with nothing written, for an unknown tag.
    bool nbin_write(char tag, float first, float second = 0);

    /// Writes a "p" record for each point.
    void write_points(std::span<const Vec2> points);

    /// The next record; nothing at the end of the file, an unknown tag or a record cut short.
    [[nodiscard]] std::optional<TaggedRecord> nbin_read();

    /// `nbin_write` and `nbin_read` of the words as they are stored.
    bool nbin_put(const TaggedWords& record);
    [[nodiscard]] std::optional<TaggedWords> nbin_get();

    /// Writes what is buffered and closes the file.
    void nbin_close();

private:
    explicit TaggedFile(platform::PagedFile file);

    void write(std::span<const std::byte> bytes);
    bool read(std::span<std::byte> bytes);

    platform::PagedFile file_;
    std::int64_t position_ = 0;
    bool other_byte_order_ = false;
};

/// Opens a file by its expanded name. A failure ends the program with the exit code -1.
[[nodiscard]] TaggedFile nbin_open(std::string_view name, TaggedMode mode);

}  // namespace fravel::support
