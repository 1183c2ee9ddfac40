// The first 160 bytes of a binary record file.
#include <algorithm>
#include <array>
#include <bit>

#include "foundation/records/fbcommon.hpp"

namespace fravel::foundation {
namespace {

/// The header as it lies in the file.
struct HeaderImage {
    std::int32_t magic;
    std::int32_t minus_one;
    std::int32_t end_offset;
    std::int32_t header_length;
    std::int32_t record_count;
    std::int32_t frame;
    std::array<char, 128> title;
    std::uint8_t version_major;
    std::uint8_t version_minor;
    std::uint8_t sequential;
    std::uint8_t debug;
    std::uint8_t closed_implicitly;
    std::array<std::uint8_t, 3> reserved;
};
// The struct is read and written as raw bytes, so it must hold no padding: six integers take 24
// bytes, the title 128, and the single bytes with the reserve 8, which makes 160.
static_assert(sizeof(HeaderImage) == file_header_size);

// In memory these are the four letters in this order on any machine, so a header of the machine's
// own byte order compares equal at once and one of the other order only after a swap.
constexpr auto tag = std::bit_cast<std::int32_t>(std::array{'F', 'R', 'V', 'L'});
constexpr std::uint8_t library_version_major = 1;
constexpr std::uint8_t library_version_minor = 1;

/// The bytes after the header in which a direct file's format and its zero byte lie.
constexpr std::size_t stored_format_room = 65;

// Reverses the integers in place; the title and the single bytes have no byte order. A second swap
// undoes the first, so reading and writing share this.
void swap_integers(HeaderImage& image) {
    for (std::int32_t* const value : {&image.magic, &image.minus_one, &image.end_offset,
                                      &image.header_length, &image.record_count, &image.frame}) {
        store_number(reinterpret_cast<std::byte*>(value), *value, ByteOrder::swapped);
    }
}

// Without a zero the whole span is taken, so a title that fills all its 128 bytes is kept.
std::string up_to_zero(std::span<const char> characters) {
    return {characters.begin(), std::ranges::find(characters, '\0')};
}

template <class Bytes>
bool read_into(platform::PagedFile& file, std::int64_t offset, Bytes& bytes) {
    return file.read_at(offset, std::as_writable_bytes(std::span(&bytes, 1)));
}

}  // namespace

WfError fb_read_header(UnitDescriptor& unit) {
    HeaderImage image{};
    if (!read_into(*unit.file, 0, image)) return WF_READERR;

    // Any other magic number is first taken for a file of the other byte order, and only if it
    // still differs after the swap is it `WF_BADMAGIC`. By then `unit.order` is set, but
    // `unit.header` is unchanged.
    unit.order = image.magic == tag ? ByteOrder::native : ByteOrder::swapped;
    if (unit.order == ByteOrder::swapped) swap_integers(image);
    if (image.magic != tag) return WF_BADMAGIC;

    unit.header = {.end_offset = image.end_offset,
                   .header_length = image.header_length,
                   .record_count = image.record_count,
                   .frame = image.frame,
                   .title = up_to_zero(image.title),
                   .version_major = image.version_major,
                   .version_minor = image.version_minor,
                   .sequential = image.sequential != 0,
                   .debug = image.debug != 0,
                   .closed_implicitly = image.closed_implicitly != 0};
    return WF_OK;
}

WfError fb_write_header(UnitDescriptor& unit) {
    FichbinHeader& header = unit.header;
    header.version_major = library_version_major;
    header.version_minor = library_version_minor;

    HeaderImage image{.magic = tag,
                      .minus_one = -1,
                      .end_offset = header.end_offset,
                      .header_length = header.header_length,
                      .record_count = header.record_count,
                      .frame = header.frame,
                      .version_major = header.version_major,
                      .version_minor = header.version_minor,
                      .sequential = header.sequential,
                      .debug = header.debug,
                      .closed_implicitly = header.closed_implicitly};
    // Copies at most 128 characters. A shorter title ends in the zeros that the initializer left
    // there; a longer one is cut.
    header.title.copy(image.title.data(), image.title.size());
    if (unit.order == ByteOrder::swapped) swap_integers(image);

    platform::PagedFile& file = *unit.file;
    // The first flush keeps the header from reaching the file ahead of the records it counts. A
    // step that fails stops the ones after it.
    const bool written =
        file.flush() && file.write_at(0, std::as_bytes(std::span(&image, 1))) && file.flush();
    return written ? WF_OK : unit.fail(WF_WRITEERR);
}

Result<std::string> read_stored_format(platform::PagedFile& file) {
    // Twelve groups of five characters and the zero byte make 61, so the longest format fits.
    std::array<char, stored_format_room> text{};
    if (!read_into(file, file_header_size, text)) return WF_READERR;
    return up_to_zero(text);
}

Result<FileLayout> fb_peek(std::string_view name) {
    std::optional<platform::PagedFile> file =
        platform::PagedFile::open(name, platform::Access::read);
    if (!file) return WF_NOFILE;

    HeaderImage image{};
    if (!read_into(*file, 0, image)) return WF_READERR;
    // These flags are single bytes and read the same in either byte order, so nothing is swapped
    // here. Only a direct file with `debug` set goes on to its stored format.
    if (image.sequential != 0 || image.debug == 0) return FileLayout{image.sequential != 0};

    const Result<std::string> format = read_stored_format(*file);
    if (!format) return format.error();
    return FileLayout{.sequential = false, .stored_format = *format};
}

}  // namespace fravel::foundation
