/*
 * Writes and reads planar entities as unformatted records behind a single run mode record. A face
 * group repeats normal, count and points until a normal made of separators; a polygon list repeats
 * count and points until a count of zero; another type has one contour and no end mark. Both
 * classes remember the type of the entity at hand, so the calls must keep the order of entity,
 * contours, end.
 */
#include "surface/handover/plane_file.hpp"

#include <algorithm>
#include <utility>

#include "foundation/space/separator.hpp"
#include "support/text/fichfuns.hpp"
#include "surface/handover/records.hpp"

namespace fravel::surface {
namespace {

constexpr std::string_view file_name = "$TMP/fplan.res";

/// Stands where the normal of a further face would.
constexpr Vec3 end_of_group{separator, separator, separator};

}  // namespace

PlaneWriter::PlaneWriter(RunMode mode) : file_(support::ouvunf_create(file_name)) {
    file_.write(mode);
}

void PlaneWriter::begin_entity(const PlaneEntity& entity) {
    header_ = entity.header;
    file_.write(header_);
    file_.write(entity.number, entity.scale);
}

void PlaneWriter::write(const PlaneContour& contour) {
    const auto count = static_cast<std::int32_t>(contour.points.size());
    // The count stands first in both forms of this record, and the reader takes nothing else from
    // it.
    if (header_.type == EntityType::PolygonList) {
        file_.write(count, header_.value);
    } else {
        file_.write(contour.normal);
        file_.write(count, std::int32_t{0}, header_.type, header_.value);
    }
    write_each(file_, contour.points);
}

void PlaneWriter::end_entity() {
    if (header_.type == EntityType::FaceGroup) file_.write(end_of_group);
    // A count of zero is the end mark, so a polygon must have points or the list would end early
    // when read.
    if (header_.type == EntityType::PolygonList) file_.write(std::int32_t{0}, header_.value);
}

std::optional<PlaneReader> PlaneReader::open() {
    std::optional<platform::UnformattedReader> file = open_work_file(file_name);
    if (!file) return std::nullopt;
    return PlaneReader(*std::move(file));
}

PlaneReader::PlaneReader(platform::UnformattedReader file) : file_(std::move(file)) {
    if (!file_.at_end()) file_.read("the run mode", mode_);
    // An empty file keeps the default, full, and a word other than display_only counts as full
    // too.
    if (mode_ != RunMode::display_only) mode_ = RunMode::full;
}

// Contours not yet taken still lie ahead in the file, so they are read and dropped to reach the
// next header.
std::optional<PlaneEntity> PlaneReader::next_entity() {
    while (open_entity_) static_cast<void>(next_contour());
    if (file_.at_end()) return std::nullopt;

    PlaneEntity entity;
    file_.read("the header of a face", entity.header);
    file_.read("the surface number and the scale", entity.number, entity.scale);
    open_entity_ = entity.header.type;
    return entity;
}

std::optional<PlaneContour> PlaneReader::next_contour() {
    // The entity is closed in advance and opened again below only for a group or a list, so a
    // single face gives one contour and then nothing.
    const std::optional<EntityType> type = std::exchange(open_entity_, std::nullopt);
    if (!type) return std::nullopt;

    Vec3 normal;
    if (type != EntityType::PolygonList) file_.read("a normal", normal);
    if (!is_finite(normal)) file_.fail("a normal");
    if (type == EntityType::FaceGroup && is_separator(normal)) return std::nullopt;

    std::int32_t count = 0;
    file_.read("a point count", count);
    if (type == EntityType::PolygonList && count == 0) return std::nullopt;

    if (type == EntityType::FaceGroup || type == EntityType::PolygonList) open_entity_ = type;
    return PlaneContour{normal, lipts(count)};
}

std::span<const Vec3> PlaneReader::lipts(std::int32_t count) {
    read_each(file_, count, "a contour point", points_);
    if (!std::ranges::all_of(points_, [](Vec3 point) { return is_plausible(point); })) {
        file_.fail("coordinates under a million");
    }
    return points_;
}

}  // namespace fravel::surface
