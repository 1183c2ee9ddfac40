// Images of binary record files, written by hand.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/kit/files.hpp"

namespace fravel::foundation {

// Builds the expected bytes apart from the code under test. The defaults describe a file as the
// library creates it: not swapped, and with the format stored in it.
struct Images {
    bool big_endian = false;
    bool debug = true;

    // Reverses the bytes of each value on its own and joins them in argument order. The argument
    // type sets the width, so a 16-bit field needs a std::int16_t.
    template <class... Numbers>
    [[nodiscard]] std::string numbers(Numbers... values) const {
        const auto ordered = [&](std::string bytes) {
            if (big_endian) std::ranges::reverse(bytes);
            return bytes;
        };
        return (ordered(kit::bytes_of(values)) + ...);
    }

    [[nodiscard]] std::string header(bool sequential, std::int32_t end_offset,
                                     std::int32_t header_length, std::int32_t count) const {
        // The size is 160: 4 bytes of mark, five numbers of 4, 128 zero bytes and 8 flags.
        return (big_endian ? "LVRF" : "FRVL") + numbers(-1, end_offset, header_length, count, 0) +
               std::string(128, '\0') + std::string{1, 1, sequential, debug, 0, 0, 0, 0};
    }

    /// What follows the two lengths of a sequential record.
    [[nodiscard]] std::string record(std::string_view format, const std::string& data) const {
        return debug ? std::string(format) + '\0' + data : data;
    }

    [[nodiscard]] std::string sequential(const std::vector<std::string>& records) const {
        std::string chain;
        std::int32_t last = 160;
        std::int16_t previous = 0;
        for (const std::string& bytes : records) {
            const auto own = static_cast<std::int16_t>(bytes.size());
            // The header points at the start of the last record. Two records of 10 bytes start at
            // 160 and 174, with the length pairs (10, 0) and (10, 10).
            last = 160 + static_cast<std::int32_t>(chain.size());
            chain += numbers(own, previous) + bytes;
            previous = own;
        }
        return header(true, last, 160, static_cast<std::int32_t>(records.size())) + chain;
    }

    [[nodiscard]] std::string direct(std::string_view format, std::string record_zero,
                                     const std::vector<std::string>& records) const {
        const std::string stored = record(format, "");
        // Record zero always takes 128 bytes, padded with zeros. For "012R " the header length is
        // 160 + 6 = 166 and record 1 starts at 294.
        record_zero.resize(128);
        std::string body = stored + record_zero;
        for (const std::string& bytes : records) body += bytes;
        return header(false, 160 + static_cast<std::int32_t>(body.size()),
                      160 + static_cast<std::int32_t>(stored.size()),
                      static_cast<std::int32_t>(records.size())) +
               body;
    }
};

/// The image with a number of its own at that offset.
template <class Number>
[[nodiscard]] std::string patched(std::string image, std::size_t offset, Number value) {
    // Replaces bytes in place without changing the size, and does not swap them for a big-endian
    // image.
    return image.replace(offset, sizeof value, kit::bytes_of(value));
}

// Offsets into the header: the mark and the first number take 8 bytes, and the flags start at 152.
inline constexpr std::size_t end_offset_at = 8;
inline constexpr std::size_t header_length_at = 12;
inline constexpr std::size_t record_count_at = 16;
inline constexpr std::size_t closed_implicitly_at = 156;

}  // namespace fravel::foundation
