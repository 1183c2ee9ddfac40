/*
 * Copies plane entities from the reader to the model's files. trtplan reads an entity header, and
 * a FaceWriter made for that entity then pulls its contours from the same reader, so the order of
 * the reads matters. A contour can go to the borders, to the surface file with a normal, and to
 * the facet file when the run has one.
 */
#include "programs/facetmk/output/trtplan.hpp"

#include <cstdint>
#include <optional>
#include <span>

#include "surface/geometry/polylines.hpp"

namespace fravel::facetmk {
namespace {

using surface::EntityType;
using surface::PlaneContour;

// Flips a normal that points down: (3, 0, -4) has length 5, is divided by -5 and becomes (-0.6, 0,
// 0.8). A normal with a z of 0 keeps its sense, and a zero one becomes straight up, which avoids a
// division by zero.
Vec3 upward_unit(Vec3 normal) {
    const double size = length(normal);
    if (size == 0) return {0, 0, 1};
    return Vec3(normal / (normal.z < 0 ? -size : size));
}

class FaceWriter {
public:
    FaceWriter(surface::PlaneReader& file, const Settings& settings, Model& model,
               std::int32_t number)
        : file_(file), settings_(settings), model_(model), number_(number) {}

    /// Writes a face with one contour, or nothing at all without one.
    void write_plane() {
        // Read before any begin, since an entity without a usable contour must leave no number in
        // the files.
        const std::optional<PlaneContour> contour = next_contour();
        if (!contour) return;
        begin(&model_.surfaces());
        begin(model_.facets());
        write_face(*contour);
        end(&model_.surfaces());
        end(model_.facets());
    }

    /// Writes a group of faces, each with its own normal.
    void trtfac() {
        // The lists are opened before any contour is read, so a group without usable ones still
        // leaves its number and an empty set of lists.
        begin(&model_.surfaces());
        begin(model_.facets());
        while (const std::optional<PlaneContour> contour = next_contour()) write_face(*contour);
        end(&model_.surfaces());
        end(model_.facets());
    }

    /// Writes a set of polygons, which have no normals and so no place in frvsurf.new.
    void trtpol() {
        begin(model_.facets());
        while (const std::optional<PlaneContour> polygon = next_contour()) {
            if (!settings_.display_only) model_.ecbord(polygon->points, number_);
            write_facet(polygon->points);
        }
        end(model_.facets());
    }

private:
    std::optional<PlaneContour> next_contour() {
        // Contours with fewer than two points are passed over; an empty result means that the
        // entity has no more.
        std::optional<PlaneContour> contour = file_.next_contour();
        while (contour && contour->points.size() < 2) contour = file_.next_contour();
        return contour;
    }

    void begin(ModelFile* file) const {
        if (file == nullptr) return;
        file->begin_surface(number_);
        file->begin_lists();
    }

    static void end(ModelFile* file) {
        if (file != nullptr) file->end_lists();
    }

    void write_face(const PlaneContour& contour) {
        constexpr double widest_gap = 0.01;
        if (!settings_.display_only && !settings_.newfacet) model_.ecbord(contour.points, number_);

        const surface::ContourPoints chains = surface::chnpol(contour.points, widest_gap);
        // For an empty result, size() - 1 below would wrap round. The border has been written by
        // then all the same.
        if (chains.empty()) return;
        // The facet list keeps the closing separator that the surface list goes without.
        const auto without_last_separator = std::span(chains).first(chains.size() - 1);
        model_.surfaces().write_list(without_last_separator, upward_unit(contour.normal));
        write_facet(chains);
    }

    void write_facet(std::span<const Vec3> points) {
        if (ModelFile* facets = model_.facets()) {
            facets->write_list(surface::simpol(points, settings_.precisions.precifa));
        }
    }

    surface::PlaneReader& file_;
    const Settings& settings_;
    Model& model_;
    std::int32_t number_;
};

}  // namespace

void trtplan(surface::PlaneReader& file, const Settings& settings, Progress& progress,
             Model& model) {
    while (const std::optional<surface::PlaneEntity> entity = file.next_entity()) {
        progress.take_plane_face(entity->number);
        FaceWriter writer(file, settings, model, entity->number);
        switch (entity->header.type) {
            case EntityType::FaceGroup: writer.trtfac(); break;
            case EntityType::PolygonList: writer.trtpol(); break;
            default: writer.write_plane();
        }
    }
}

}  // namespace fravel::facetmk
