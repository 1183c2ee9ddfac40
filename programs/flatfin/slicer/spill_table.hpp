#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/io/direct_file.hpp"

namespace fravel::flatfin {

/// Opens a spill file by a name with variables, as it is or new. A failure throws
/// `platform::IoError`.
[[nodiscard]] platform::DirectFile open_spill_file(std::string_view name,
                                                   std::size_t record_length);

/// A table of plain entries, numbered from 1, whose first `in_memory` are held in memory. Each
/// later one is the record of its number in a file.
template <class Entry>
class SpillTable {
public:
    SpillTable(std::string_view name, std::size_t record_length, std::int64_t in_memory)
        : file_(open_spill_file(name, record_length)), in_memory_(in_memory) {}

    [[nodiscard]] std::int64_t size() const { return size_; }

    void append(const Entry& entry) {
        if (++size_ <= in_memory_) {
            entries_.push_back(entry);
        } else {
            file_.write(size_, entry);
        }
    }

    [[nodiscard]] Entry at(std::int64_t number) const {
        if (number <= in_memory_) return entries_.at(static_cast<std::size_t>(number - 1));
        Entry entry;
        file_.read(number, "an entry of the slicer's table", entry);
        return entry;
    }

private:
    mutable platform::DirectFile file_;  ///< Reading moves its buffer.
    std::int64_t in_memory_;
    std::int64_t size_ = 0;
    std::vector<Entry> entries_;
};

}  // namespace fravel::flatfin
