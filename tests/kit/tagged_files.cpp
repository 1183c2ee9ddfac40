/*
 * Decodes files made of one-byte tags, each followed by four-byte values, and builds groups of
 * polylines from them. The grouping reads the whole file as records first, then checks the order
 * of the tags while it fills the groups.
 */
#include "tests/kit/tagged_files.hpp"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string_view>

#include "tests/kit/files.hpp"

namespace fravel::kit {

std::vector<Tagged> read_tagged_records(const std::string& name) {
    // One letter per value that follows the tag, 'r' for a float and 'i' for an integer. An
    // unknown tag makes `at` throw.
    const std::map<char, std::string_view> payloads = {{'b', "rr"}, {'p', "rr"}, {'c', "ii"},
                                                       {'r', "ii"}, {'d', "i"},  {'m', "i"},
                                                       {'e', "ri"}, {'n', "ri"}, {'f', "r"}};
    const std::string bytes = read_file(name);
    // A file of the other byte order would give 65536 here.
    if (value_at<std::int32_t>(bytes, 0) != 256) throw std::runtime_error(name + ": byte order");

    std::vector<Tagged> records;
    for (std::size_t offset = 4; offset < bytes.size();) {
        Tagged record{bytes[offset++]};
        float* value = &record.first;
        for (const char type : payloads.at(record.tag)) {
            *value = type == 'r' ? value_at<float>(bytes, offset)
                                 : static_cast<float>(value_at<std::int32_t>(bytes, offset));
            value = &record.second;
            offset += 4;
        }
        records.push_back(record);
    }
    return records;
}

std::vector<TaggedGroup> read_tagged_groups(const std::string& name) {
    const std::map<char, std::string_view> may_follow = {
        {'e', "n"}, {'n', "de"}, {'d', "pf"}, {'p', "pf"}, {'f', "de"}};
    std::vector<TaggedGroup> groups;
    // Starting as if after an "e" makes "n" the only tag that can come first, and lets a file
    // without records give no groups.
    char previous = 'e';
    for (const Tagged& record : read_tagged_records(name)) {
        if (may_follow.at(previous).find(record.tag) == std::string_view::npos) {
            throw std::runtime_error(name + ": tag " + record.tag + " after " + previous);
        }
        if (record.tag == 'n') groups.push_back({record.first});
        // The order check above ensures that a group is open for a "d" and a polyline for a "p".
        if (record.tag == 'd') groups.back().polylines.emplace_back();
        if (record.tag == 'p')
            groups.back().polylines.back().push_back({record.first, record.second});
        previous = record.tag;
    }
    if (previous != 'e') throw std::runtime_error(name + ": the last group has no end");
    return groups;
}

}  // namespace fravel::kit
