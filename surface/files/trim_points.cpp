/*
 * Keeps the (u,v) points of trimming contours in a direct-access file, one point to a record,
 * while the text form holds only the first and last record numbers. `ecrest` writes those numbers
 * and appends the points through `ecrsdt`; `chrest` gets a point back by its number through
 * `lirsdt`. The shared state is `written_`, the number of the last record written.
 */
#include "surface/files/trim_points.hpp"

#include "foundation/names/forfile.hpp"
#include "platform/io/layout.hpp"
#include "platform/io/stop.hpp"
#include "support/run/errfuns.hpp"

namespace fravel::surface {
namespace {

constexpr std::size_t record_length = 33;
// Six decimals and the point leave 9 of the 16 characters for the sign and the whole part.
constexpr int width = 16;
constexpr int decimals = 6;

}  // namespace

std::optional<TrimPointFile> TrimPointFile::ouvrst(std::string_view name) {
    auto file = platform::DirectFile::open(foundation::ff_resolve_f(name).text,
                                           platform::Access::update_or_create, record_length);
    if (!file) return std::nullopt;
    return TrimPointFile(*std::move(file));
}

void TrimPointFile::ecrest(platform::TextWriter& text, std::span<const Vec3> contour) {
    const auto count = static_cast<int>(contour.size());
    // The numbers are worked out before the loop moves `written_` on: with 10 records written, a
    // contour of 4 points gets 11 and 14.
    const TrimRecords records =
        count > 1 ? TrimRecords{written_ + 1, written_ + count} : TrimRecords{};
    text.write_list(records.first, records.last);
    for (const Vec3 entry : contour) ecrsdt(++written_, entry.xy());
}

void TrimPointFile::ecrsdt(int record, Vec2 point) {
    using platform::field_f;
    try {
        file_.write_text(record, platform::layout(field_f(point.x, width, decimals),
                                                  field_f(point.y, width, decimals)));
    } catch (const platform::IoError&) {
        support::errfat("ecrsdt", "Write error, rec=%", {record});
    }
}

Vec2 TrimPointFile::chrest(EntityType type, int record) {
    if (type != EntityType::RevolutionSurface && type != EntityType::RuledSurface) {
        support::errfat("chrest", "Unknown surface type: %", {code_of(type)});
    }
    const std::optional<Vec2> point = lirsdt(record);
    if (!point) support::errfat("chrest", "Read error, idx=%", {record});
    return *point;
}

std::optional<Vec2> TrimPointFile::lirsdt(int record) {
    // A record that cannot be read and one whose fields are not numbers both give nothing, which
    // `chrest` makes fatal.
    const std::optional<std::string_view> text = file_.read_text(record);
    if (!text) return std::nullopt;
    const auto u = platform::read_f(platform::columns(*text, 0, width), decimals);
    const auto v = platform::read_f(platform::columns(*text, width, width), decimals);
    if (!u || !v) return std::nullopt;
    return Vec2(*u, *v);
}

}  // namespace fravel::surface
