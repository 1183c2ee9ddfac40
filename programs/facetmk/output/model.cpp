/*
 * Writes the model as unformatted records: faces and grids through ModelFile, borders through
 * Model. A surface's number comes first, then a grid or counted lists that a zero count ends, so
 * the begin and end calls must pair up. Model creates its files when constructed, and close must
 * follow the last write.
 */
#include "programs/facetmk/output/model.hpp"

#include <string_view>

#include "foundation/records/fichbin.hpp"
#include "foundation/space/separator.hpp"
#include "support/text/fichfuns.hpp"
#include "surface/geometry/polylines.hpp"

namespace fravel::facetmk {
namespace {

constexpr std::string_view surfaces_name = "$TMP/frvsurf.new";
constexpr std::string_view borders_name = "$TMP/bordusi.new";

}  // namespace

ModelFile::ModelFile(std::string_view name, Kind list_kind)
    : file_(support::ouvunf_create(name)), list_kind_(list_kind) {}

void ModelFile::begin_grid(Counts counts) {
    file_.write(Kind::grid);
    file_.write(counts);
}

void ModelFile::write_list(std::span<const Vec3> points, Vec3 normal) {
    if (!begin_list(points.size())) return;
    // Kind 3 puts the normal once, ahead of the points; kind 2 repeats it with every point.
    if (list_kind_ == Kind::lists_after_normals) {
        file_.write(normal);
        for (const Vec3& point : points) file_.write(point);
    } else {
        for (const Vec3& point : points) file_.write(point, normal);
    }
}

bool ModelFile::begin_list(std::size_t count) {
    if (count > 0) file_.write(static_cast<std::int32_t>(count));
    return count > 0;
}

// The surface and border files are created in every run, even one that deletes them in close, so
// writers need not ask whether they exist.
Model::Model(const Settings& settings)
    : surfaces_(surfaces_name,
                settings.newfacet ? ModelFile::Kind::lists_after_normals : ModelFile::Kind::lists),
      borders_(support::ouvunf_create(borders_name)),
      keeps_surfaces_(!settings.display_only && !settings.measures()) {
    if (settings.debug_file) listing_.emplace();
    if (settings.has_facet_pass()) {
        facets_ = ModelFile(settings.measures() ? "$FRVZONE/mesure.res" : "$TMP/facet.new",
                            ModelFile::Kind::lists);
    }
}

void Model::ecbord(std::span<const Vec3> points, std::int32_t number) {
    constexpr double tolerance = 0.001;
    constexpr Vec3 pen_up{separator, separator, separator};
    if (points.size() <= 1) return;
    // Without a pen-up first, this polyline would continue the previous one. Points that already
    // begin with a separator bring their own.
    if (!is_separator(points.front())) borders_.write(pen_up, number);
    for (const Vec3& point : surface::simpol(points, tolerance)) {
        borders_.write(is_separator(point) ? pen_up : point, number);
    }
}

void Model::list_sample(const Grid& sample) {
    if (listing_) listing_->write(sample);
}

void Model::close() {
    if (listing_) listing_->close();
    if (facets_) facets_->file_.close();
    surfaces_.file_.close();
    borders_.close();
    // The facet or measuring file is not among those deleted below.
    if (keeps_surfaces_) return;
    static_cast<void>(foundation::fb_delete_f(surfaces_name));
    static_cast<void>(foundation::fb_delete_f(borders_name));
}

}  // namespace fravel::facetmk
