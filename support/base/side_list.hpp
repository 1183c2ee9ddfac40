#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/base/base_file.hpp"
#include "support/base/base_record.hpp"

namespace fravel::support {

/// Walks an entity's list in a side file, which must stay open meanwhile. A list that runs off the
/// end of the file throws `platform::IoError`, so every loop over one ends.
///
///     SideList list = base.list(SideFileKind::display_polylines, first_record);
///     for (SidePoint point = list.next(); !is_terminator(point); point = list.next()) ...
class SideList {
public:
    SideList(BaseFile& file, int first_record) : file_(&file), next_(first_record) {}

    [[nodiscard]] SidePoint next();

    /// A number of records read from the list, once it is known that so many are left: otherwise
    /// `fail`. Pass a count through this before allocating by it.
    [[nodiscard]] int checked_count(double records) const;

    /// The number of the record that `next` reads next.
    [[nodiscard]] int position() const { return next_; }

    /// Where the record read last stands: "record 12 of '<file>'".
    [[nodiscard]] std::string last_place() const;

    /// Throws the `platform::IoError` that names the file, the record read last and what was
    /// `expected` there.
    [[noreturn]] void fail(std::string_view expected) const;

private:
    [[noreturn]] void fail_at(int record, std::string_view expected) const;

    BaseFile* file_;
    int next_;
};

}  // namespace fravel::support
