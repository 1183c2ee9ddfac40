/*
 * Gives tests whole files as byte strings and takes such strings apart. Names pass through
 * path_of, and reads and writes are binary, so line ends stay as they are. unformatted_records
 * builds on read_file and value_at, whose exceptions pass through to the test.
 */
#include "tests/kit/files.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fravel::kit {

void write_file(const std::string& name, std::string_view bytes) {
    // Made absolute first because a bare name such as "a.txt" has an empty parent path, which
    // cannot be created.
    std::filesystem::create_directories(std::filesystem::absolute(path_of(name)).parent_path());
    std::ofstream file(path_of(name), std::ios::binary);
    // The flush brings a late write error out here; the stream's destructor would swallow it.
    if (!(file << bytes << std::flush)) throw std::runtime_error("cannot write " + name);
}

std::string read_file(const std::string& name) {
    const std::ifstream file(path_of(name), std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + name);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
        if (line.ends_with('\r')) line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool exists(const std::string& name) {
    return std::filesystem::exists(path_of(name));
}

void remove(const std::string& name) {
    std::filesystem::remove_all(path_of(name));
}

std::vector<std::string> unformatted_records(const std::string& name) {
    const std::string bytes = read_file(name);
    std::vector<std::string> records;
    // Four bytes of length stand on each side of the contents: a 5-byte record at 0 puts the next
    // at 13.
    for (std::size_t at = 0; at < bytes.size(); at += records.back().size() + 8) {
        const auto length = value_at<std::uint32_t>(bytes, at);
        if (value_at<std::uint32_t>(bytes, at + 4 + length) != length) {
            throw std::runtime_error("a record's two lengths differ in " + name);
        }
        records.push_back(bytes.substr(at + 4, length));
    }
    return records;
}

}  // namespace fravel::kit
