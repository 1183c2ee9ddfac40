/*
 * Reads a list of a side file one record at a time, keeping a single position that each read
 * advances and from which the check of counts and the error messages are worked out.
 */
#include "support/base/side_list.hpp"

#include <array>
#include <string>

#include "platform/io/stop.hpp"

namespace fravel::support {

SidePoint SideList::next() {
    std::array<float, 3> values{};
    if (file_->read(next_, values) != WF_OK) fail_at(next_, "a further record of the list");
    ++next_;
    return {values[0], values[1], values[2]};
}

int SideList::checked_count(double records) const {
    // With 20 records stored and record 18 next, 3 are left.
    const double left = static_cast<double>(file_->stored()) - next_ + 1;
    // Written as a negation so that a NaN fails too.
    if (!(records >= 0 && records <= left)) fail("a count of records that the file holds");
    return static_cast<int>(records);
}

std::string SideList::last_place() const {
    return "record " + std::to_string(next_ - 1) + " of '" + std::string(file_->path()) + "'";
}

void SideList::fail(std::string_view expected) const {
    fail_at(next_ - 1, expected);
}

void SideList::fail_at(int record, std::string_view expected) const {
    throw platform::IoError(file_->path(), "record " + std::to_string(record),
                            "expected " + std::string(expected));
}

}  // namespace fravel::support
