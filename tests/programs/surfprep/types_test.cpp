// Every entity type through the real program, against its true surface.
#include <algorithm>
#include <cmath>

#include "foundation/space/box.hpp"
#include "tests/programs/surfprep/prepared.hpp"

namespace fravel::surfprep {
namespace {

/// The chord tolerance of sampled generatrices, which bounds the rounding of all other types.
constexpr double off_surface = 0.006;

/// As fractions of the parameter ranges.
constexpr double off_limits = 0.001;
constexpr double area_tolerance = 0.001;

class EveryType : public testing::TestWithParam<KnownSurface> {
protected:
    /// The drawn points lie on the limits, at that height, and leave none of them out.
    void expect_outline(const Loops& limits, double height) const {
        const auto display = zone.display();
        ASSERT_EQ(display.size(), 1);
        Loops drawn;
        for (const Polyline3& polyline : display.at(first_entity_record)) {
            drawn.emplace_back();
            for (const Vec3 point : polyline) {
                drawn.back().push_back(known.place_of(point));
                ASSERT_NEAR(known.height_of(point), height, off_surface);
                ASSERT_LT(distance_to(limits, drawn.back().back()), off_limits);
            }
        }
        for (const std::vector<Vec2d>& loop : limits) {
            for (const Vec2d corner : loop) ASSERT_LT(distance_to(drawn, corner), off_limits);
        }
    }

    /// The pieces lie at that height, and their limits enclose what the true ones do.
    void expect_pieces(const Loops& limits, double height) const {
        double area = 0;
        for_each_piece([&](const SurfacePiece& piece, CurrentSurface& surface) {
            EXPECT_EQ(piece.attributes.number, first_entity_record);
            EXPECT_EQ(piece.attributes.value, known_value);
            Loops places = limits_of(piece);
            for (std::vector<Vec2d>& loop : places) {
                for (Vec2d& at : loop) {
                    ASSERT_TRUE((Interval{piece.box.u.start, piece.box.u.end}).contains(at.x));
                    ASSERT_TRUE((Interval{piece.box.v.start, piece.box.v.end}).contains(at.y));
                    ASSERT_NEAR(known.height_of(surface.calofs(at.x, at.y)), height, off_surface);
                    at = known.place_of(surface.calpo(at.x, at.y));
                    ASSERT_TRUE(is_inside(limits, at) || distance_to(limits, at) < off_limits);
                }
            }
            area += enclosed_area(places);
        });
        EXPECT_NEAR(area, area_of(limits), area_tolerance);
    }

    void expect_plane_contour(const Loops& limits) const {
        const std::vector<Polyline3> contours = plane_contours();
        ASSERT_EQ(contours.size(), 1);
        Polyline places;
        for (const Vec3 entry : contours.front()) {
            places.push_back(is_separator(entry) ? entry.xy() : Vec2(known.place_of(entry)));
            if (!is_separator(entry)) {
                ASSERT_NEAR(known.height_of(entry), 0, off_surface);
            }
        }
        EXPECT_NEAR(enclosed_area(loops_of(places)), area_of(limits), area_tolerance);
    }

    void expect_converted(const std::string& controls, Trimming trimming, double height) const {
        zone.prepare(controls + known.text(trimming));
        const Loops limits = limits_of(known.can_be_trimmed() ? trimming : Trimming::none);
        expect_outline(limits, height);
        if (known.is_planar()) {
            expect_plane_contour(limits);
        } else {
            expect_pieces(limits, height);
        }
    }

    const KnownSurface& known = GetParam();
    Zone zone;
};

TEST_P(EveryType, IsRegisteredDrawnAndHandedOver) {
    for (const Trimming trimming : {Trimming::none, Trimming::with_hole}) {
        SCOPED_TRACE(trimming == Trimming::none ? "untrimmed" : "trimmed");
        expect_converted("", trimming, 0);

        const float type = known.type == 1 ? 2.0F : static_cast<float>(known.type);
        ASSERT_EQ(registered().size(), 1);
        EXPECT_THAT(registered()[0].fields,
                    ElementsAre(1, 0, 1, 1, 1000 + type, 0, known_value, 0, 0, 0, 0, 0));
        EXPECT_EQ(read_file(zone.tmp("unite.res")), " 1\n");
    }
}

class EveryCurvedType : public EveryType {};

TEST_P(EveryCurvedType, HasOutlineAndPiecesOnTheSideOfItsOffset) {
    // 50 degrees from the normal at the centre: further on, the surface turns away from it.
    const Vec3d normal = known.normal({0.5, 0.5});
    const Vec3d along = known.point({0.51, 0.5}) - known.point({0.49, 0.5});
    const Vec3d leaning = 0.643 * normal + 0.766 * along / length(along);
    for (const Trimming trimming : {Trimming::none, Trimming::with_hole}) {
        SCOPED_TRACE(trimming == Trimming::none ? "untrimmed" : "trimmed");
        expect_converted(offset_text(0.5), trimming, 0.5);
        expect_converted(offset_text(0.5, leaning), trimming, 0.5);
        expect_converted(offset_text(0.5, -leaning), trimming, -0.5);
    }
}

TEST_P(EveryType, IsScaledByAUnitRecord) {
    zone.prepare(unit_text(2) + known.text(Trimming::with_hole));
    Polyline3 points = zone.display().at(first_entity_record).front();
    for (const Polyline3& contour : plane_contours()) points.push_back(contour.at(1));
    for_each_piece([&](const SurfacePiece& piece, CurrentSurface& surface) {
        points.push_back(surface.calpo(piece.box.u.middle(), piece.box.v.middle()));
    });
    for (const Vec3 point : points) {
        ASSERT_NEAR(known.height_of(point / 2), 0, off_surface);
        ASSERT_LT(distance(known.point(known.place_of(point / 2)), point / 2), off_surface);
    }
}

TEST_P(EveryType, StopsTheRunWhenItsFileIsCutOff) {
    const std::string text = known.text(Trimming::with_hole);
    for (const std::size_t end : {known.entity.size() - 2, text.size() - 2}) {
        write_file(zone.zone("surface.dat"), text.substr(0, text.rfind('\n', end) + 1));
        kit::remove(zone.tmp("erreur.tmp"));
        EXPECT_GE(zone.run("surfprep").exit_code, 0);
        EXPECT_TRUE(zone.has_run_marker());
        EXPECT_FALSE(exists(zone.tmp("unite.res")));
    }
}

std::vector<KnownSurface> curved_surfaces() {
    std::vector<KnownSurface> all = known_surfaces();
    std::erase_if(all, [](const KnownSurface& known) { return known.is_planar(); });
    return all;
}

const auto by_name = [](const auto& info) { return info.param.name; };
INSTANTIATE_TEST_SUITE_P(, EveryType, testing::ValuesIn(known_surfaces()), by_name);
INSTANTIATE_TEST_SUITE_P(, EveryCurvedType, testing::ValuesIn(curved_surfaces()), by_name);

}  // namespace
}  // namespace fravel::surfprep
