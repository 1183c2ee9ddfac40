#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "foundation/space/vec.hpp"
#include "platform/io/direct_file.hpp"
#include "platform/io/text_file.hpp"
#include "surface/shapes/entity.hpp"

namespace fravel::surface {

/// The records that hold the trim points of one surface.
struct TrimRecords {
    int first = 0;
    int last = 0;

    [[nodiscard]] bool has_trim() const { return first > 0; }
};

/// revreg.rst: the (u,v) contours of the surfaces of revreg.res, one entry in each record.
class TrimPointFile {
public:
    /// Opens the file, which is created when missing. The name is expanded.
    [[nodiscard]] static std::optional<TrimPointFile> ouvrst(std::string_view name);

    /// Writes the contour (x as u, y as v, separators too) after the records written so far, and
    /// their first and last number as a line of `text`: 0 0 for fewer than two entries.
    void ecrest(platform::TextWriter& text, std::span<const Vec3> contour);

    /// Writes one record; a failure is fatal.
    void ecrsdt(int record, Vec2 point);

    /// One trim point of a surface of type 11 or 13; any other type and a failure are fatal.
    [[nodiscard]] Vec2 chrest(EntityType type, int record);

    /// One record, if it can be read.
    [[nodiscard]] std::optional<Vec2> lirsdt(int record);

    /// Throws `IoError` when the file could not be written.
    void close() { file_.close(); }

private:
    explicit TrimPointFile(platform::DirectFile file) : file_(std::move(file)) {}

    platform::DirectFile file_;
    int written_ = 0;
};

}  // namespace fravel::surface
