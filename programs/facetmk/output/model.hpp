// The files of the model and their records (docs/facetmk.md gives the layouts).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "foundation/space/vec.hpp"
#include "platform/io/unformatted_file.hpp"
#include "programs/facetmk/output/listing.hpp"
#include "programs/facetmk/sampling/normals.hpp"
#include "programs/facetmk/settings.hpp"

namespace fravel::facetmk {

/// What frvsurf.new and the facet file have in common: each face or piece is its number, then
/// either a grid or lists of points.
class ModelFile {
public:
    void begin_surface(std::int32_t number) { file_.write(number); }

    /// The points follow row by row.
    void begin_grid(Counts counts);

    template <class Point>
    void write_point(const Point& point) {
        file_.write(point);
    }

    void begin_lists() { file_.write(list_kind_); }
    void end_lists() { file_.write(std::int32_t{0}); }

    /// A list of points with their own normals, or without any. An empty one is left out, since its
    /// count would end the lists.
    template <class Points>
    void write_list(const Points& points) {
        if (!begin_list(points.size())) return;
        for (const auto& point : points) file_.write(point);
    }

    /// A list with one normal, in the form that `begin_lists` announces.
    void write_list(std::span<const Vec3> points, Vec3 normal);

private:
    friend class Model;

    enum class Kind : std::int32_t { grid = 1, lists = 2, lists_after_normals = 3 };

    ModelFile(std::string_view name, Kind list_kind);

    bool begin_list(std::size_t count);

    platform::UnformattedWriter file_;
    Kind list_kind_;
};

/// A failed write throws `platform::IoError`.
class Model {
public:
    /// Creates the files that the settings ask for.
    explicit Model(const Settings& settings);

    /// frvsurf.new.
    [[nodiscard]] ModelFile& surfaces() { return surfaces_; }

    /// facet.new or mesure.res; null in a run without a facet pass.
    [[nodiscard]] ModelFile* facets() { return facets_ ? &*facets_ : nullptr; }

    /// Writes the polylines, simplified, to bordusi.new.
    void ecbord(std::span<const Vec3> points, std::int32_t number);

    /// Lists the sample, in a run with a debug file.
    void list_sample(const Grid& sample);

    /// Closes every file, and deletes those that a display-only or measuring run does not keep.
    void close();

private:
    std::optional<SampleListing> listing_;
    ModelFile surfaces_;
    std::optional<ModelFile> facets_;
    platform::UnformattedWriter borders_;
    bool keeps_surfaces_;
};

}  // namespace fravel::facetmk
