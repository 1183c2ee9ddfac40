// Whole files for tests, read and written without the code under test. Failures throw.
#pragma once

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fravel::kit {

/// A name for the standard library: names are UTF-8 on every host, which is not its narrow
/// encoding on Windows.
[[nodiscard]] inline std::filesystem::path path_of(const std::string& name) {
    return {std::u8string(name.begin(), name.end())};
}

/// Writes the bytes as they are, creating the directories on the way.
void write_file(const std::string& name, std::string_view bytes);

[[nodiscard]] std::string read_file(const std::string& name);

/// The lines of a text, without their LF or CR LF.
[[nodiscard]] std::vector<std::string> lines_of(std::string_view text);

[[nodiscard]] bool exists(const std::string& name);

/// Removes a file, or a directory with all it holds, if there is one.
void remove(const std::string& name);

/// The bytes of the numbers side by side, little-endian: for file images written by hand.
template <class... Numbers>
[[nodiscard]] std::string bytes_of(const Numbers&... numbers) {
    std::string bytes;
    (bytes.append(reinterpret_cast<const char*>(&numbers), sizeof numbers), ...);
    return bytes;
}

/// The value that lies `offset` bytes into a record or file image.
template <class T>
[[nodiscard]] T value_at(std::string_view bytes, std::size_t offset) {
    if (offset + sizeof(T) > bytes.size()) throw std::out_of_range("value beyond the bytes");
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

/// The contents of each record of an unformatted sequential file, whose framing must be sound.
[[nodiscard]] std::vector<std::string> unformatted_records(const std::string& name);

}  // namespace fravel::kit
