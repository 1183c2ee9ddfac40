// fplan.res: the run mode, then the planar entities, each with its contours in space.
//
//     while (std::optional<PlaneEntity> entity = reader.next_entity()) {
//         while (std::optional<PlaneContour> contour = reader.next_contour()) ...
//     }
//
// Failures are as `piece.hpp` says.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "foundation/space/vec.hpp"
#include "platform/io/unformatted_file.hpp"
#include "surface/shapes/entity.hpp"

namespace fravel::surface {

enum class RunMode : std::int32_t { display_only = 322, full = 644 };

/// A `FaceGroup` and a `PolygonList` have any number of contours; every other type has one.
struct PlaneEntity {
    EntityHeader header;
    std::int32_t number = 0;  ///< The entity's record in the surface base.
    float scale = 1;          ///< The points already carry it.
};

struct PlaneContour {
    Vec3 normal;  ///< As the surface file gives it: of any length, up or down. A polygon has none.
    std::span<const Vec3> points;  ///< With separators. A polygon has some, a face may have none.
};

class PlaneWriter {
public:
    explicit PlaneWriter(RunMode mode);

    void begin_entity(const PlaneEntity& entity);
    void write(const PlaneContour& contour);
    void end_entity();

    void close() { file_.close(); }

private:
    platform::UnformattedWriter file_;
    EntityHeader header_;
};

class PlaneReader {
public:
    /// Nothing when the file is absent. An empty one is that of a full run without planes.
    [[nodiscard]] static std::optional<PlaneReader> open();

    [[nodiscard]] RunMode run_mode() const { return mode_; }

    /// Passes over the contours that were not taken.
    [[nodiscard]] std::optional<PlaneEntity> next_entity();

    /// The next contour of the entity, whose points are valid until the next operation.
    [[nodiscard]] std::optional<PlaneContour> next_contour();

private:
    explicit PlaneReader(platform::UnformattedReader file);

    /// Reads that many point records.
    [[nodiscard]] std::span<const Vec3> lipts(std::int32_t count);

    platform::UnformattedReader file_;
    RunMode mode_ = RunMode::full;
    std::optional<EntityType> open_entity_;
    Polyline3 points_;
};

}  // namespace fravel::surface
