// What the readers and writers of the work files share.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/io/text_file.hpp"
#include "platform/io/unformatted_file.hpp"
#include "surface/handover/piece.hpp"

namespace fravel::surface {

/// Open a work file for reading; nothing when it is absent. One that is there must open.
[[nodiscard]] std::optional<platform::TextReader> open_text_work_file(std::string_view name);
[[nodiscard]] std::optional<platform::UnformattedReader> open_work_file(std::string_view name);

/// Whether only blank lines are left; otherwise the next read meets the first other line.
[[nodiscard]] bool is_exhausted(platform::TextReader& file);

/// Refuses a count of records of `size` bytes that is negative or more than the file holds.
void require_records(const platform::UnformattedReader& file, std::int64_t count, std::size_t size,
                     std::string_view what);

/// Writes one record for each value.
template <class Values>
void write_each(platform::UnformattedWriter& file, const Values& values) {
    for (const auto& value : values) file.write(value);
}

/// Reads `count` records of one value each.
template <class Value>
void read_each(platform::UnformattedReader& file, std::int64_t count, std::string_view what,
               std::vector<Value>& values) {
    require_records(file, count, sizeof(Value), what);
    values.resize(count);
    for (Value& value : values) file.read(what, value);
}

/// The end of a header record of miss.res and stab.res: the attributes around the record's role.
struct HeaderTail {
    float value = 0;
    std::int32_t role = 0;
    float offset = 0;
    Vec3 reference;
    std::int32_t number = 0;
    float scale = 1;

    [[nodiscard]] static HeaderTail of(const SurfaceAttributes& given, std::int32_t role) {
        return {given.value, role, given.offset, given.reference, given.number, given.scale};
    }

    [[nodiscard]] SurfaceAttributes attributes() const {
        return {value, offset, reference, number, scale};
    }
};

/// Write and read what follows the header of a piece in those two files.
void write_piece_body(platform::UnformattedWriter& file, const SurfacePiece& piece);
[[nodiscard]] SurfacePiece read_piece_body(platform::UnformattedReader& file,
                                           const SurfaceAttributes& attributes);

/// The type by which a patch with that code in a work file is evaluated, if any.
[[nodiscard]] std::optional<EntityType> patch_type_of(std::int32_t code);

/// Whether a patch can have that many poles in one direction.
[[nodiscard]] constexpr bool is_patch_size(std::int32_t count) {
    return count >= 1 && count <= max_polynomial_poles;
}

}  // namespace fravel::surface
