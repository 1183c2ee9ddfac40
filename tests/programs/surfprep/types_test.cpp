// Every entity type through the real program, against its true surface.
#include <cmath>

#include "foundation/space/box.hpp"
#include "tests/programs/surfprep/prepared.hpp"

namespace fravel::surfprep {
namespace {

/// The chord tolerance of sampled generatrices, which bounds the rounding of all other types.
constexpr double off_surface = 0.006;

/// As fractions of the parameter ranges.
constexpr double off_limits = 0.001;
// Applies to the total over the pieces of a face, with the full parameter range counted as 1.
constexpr double area_tolerance = 0.001;

/// One way of writing a surface into a file, and where it must then lie.
struct Variant {
    // Text put in front of the entity, such as an offset or a unit. The height is the signed
    // distance from the true surface at which the points must then lie, and the scale is what
    // their coordinates are divided by before measuring.
    std::string controls;
    Trimming trimming;
    double height = 0;
    double scale = 1;
};

// Gives nine variants for a curved surface and three for a planar one, which takes no offsets
// here. A surface that cannot be trimmed goes through the loop untrimmed both times.
std::vector<Variant> variants_of(const KnownSurface& known) {
    // 50 degrees from the normal at the centre: further on, the surface turns away from it.
    const Vec3d along = known.point({0.51, 0.5}) - known.point({0.49, 0.5});
    // The factors are the cosine and sine of 50 degrees. The direction only selects the side of
    // the offset: leaning expects +0.5, and its opposite expects -0.5 for the same distance.
    const Vec3d leaning = 0.643 * known.normal({0.5, 0.5}) + 0.766 * along / length(along);

    std::vector<Variant> variants;
    const Trimming trimmed = known.can_be_trimmed() ? Trimming::with_hole : Trimming::none;
    for (const Trimming trimming : {Trimming::none, trimmed}) {
        variants.push_back({"", trimming});
        if (known.is_planar()) continue;
        variants.push_back({offset_text(0.5), trimming, 0.5});
        variants.push_back({offset_text(0.5, leaning), trimming, 0.5});
        variants.push_back({offset_text(0.5, -leaning), trimming, -0.5});
    }
    variants.push_back({unit_text(2), trimmed, 0, 2});
    return variants;
}

/// Checks what was written for one variant.
class Check {
public:
    // Keeps references to both arguments, so they must outlive the check. The limits are a copy,
    // which the thinning below may change.
    Check(const KnownSurface& known, const Variant& variant)
        : known_(known), variant_(variant), limits_(limits_of(variant.trimming)) {
        // Every eighth corner of the hole is well within the tolerance, and much quicker.
        if (limits_.size() == 1) return;
        std::vector<Vec2d>& hole = limits_[1];
        // Works in place, since the target i / 8 is never ahead of the source i. A closed loop of
        // 65 points keeps 0, 8, up to 64, which is 65 / 8 + 1 = 9 points, and point 64 closes it
        // again. This needs a size of one more than a multiple of 8.
        for (std::size_t i = 0; i < hole.size(); i += 8) hole[i / 8] = hole[i];
        hole.resize(hole.size() / 8 + 1);
    }

    /// The drawn points lie on the limits, at the right height, and leave none of them out.
    void outline(const std::vector<Polyline3>& polylines) const {
        // Compares both ways. Drawn points near the limits would still pass if a whole loop were
        // absent, so the corners of the limits are looked up in the drawing as well.
        Loops drawn;
        for (const Polyline3& polyline : polylines) {
            drawn.emplace_back();
            for (const Vec3 point : polyline) {
                drawn.back().push_back(place_of(point));
                ASSERT_NEAR(height_of(point), variant_.height, off_surface);
                ASSERT_LT(distance_to(limits_, drawn.back().back()), off_limits);
            }
        }
        for (const std::vector<Vec2d>& loop : limits_) {
            for (const Vec2d corner : loop) ASSERT_LT(distance_to(drawn, corner), off_limits);
        }
    }

    /// The limits of a piece lie in its box and in the true limits, at the right height.
    void add(const SurfacePiece& piece, CurrentSurface& surface) {
        EXPECT_EQ(piece.attributes.value, known_value);
        // A range may be given from its end to its start.
        const auto [u, v] = ParameterBox{piece.box.u.ascending(), piece.box.v.ascending()};
        // Built from the ascending ranges, because a box with its ends swapped would contain no
        // point.
        const Box2 box{{u.start, u.end}, {v.start, v.end}};
        Loops places = limits_of(piece);
        for (std::vector<Vec2d>& loop : places) {
            for (Vec2d& at : loop) {
                ASSERT_TRUE(box.contains(at));
                // The height is taken from the offset point of calofs, but the place from the
                // point of calpo on the surface itself, so that an offset does not shift the
                // place.
                ASSERT_NEAR(height_of(surface.calofs(at.x, at.y)), variant_.height, off_surface);
                // Replaces the parameters of the piece by fractions of the known surface. The area
                // added below is then on the same scale as the limits, whatever parameters the
                // piece uses.
                at = place_of(surface.calpo(at.x, at.y));
                ASSERT_TRUE(is_inside(limits_, at) || distance_to(limits_, at) < off_limits);
            }
        }
        area_ += enclosed_area(places);
    }

    // The counterpart for planar types, which arrive as contours and not as pieces. Separators
    // pass through unconverted, because loops_of needs them to split the loops. The height is
    // compared with 0, as planar types have no offset variants.
    void add(const Polyline3& plane_contour) {
        Polyline places;
        for (const Vec3 entry : plane_contour) {
            places.push_back(is_separator(entry) ? entry.xy() : Vec2(place_of(entry)));
            ASSERT_TRUE(is_separator(entry) || std::abs(height_of(entry)) < off_surface);
        }
        area_ += enclosed_area(loops_of(places));
    }

    // Only meaningful after the last add: the checks on single points cannot notice a piece that
    // is absent or comes twice, but the sum can.
    void area() const { EXPECT_NEAR(area_, area_of(limits_), area_tolerance); }

private:
    // Undoes the unit of the variant first: with a scale of 2, a point written at 20 is looked up
    // at 10.
    Vec2d place_of(Vec3 point) const { return known_.place_of(point / variant_.scale); }
    double height_of(Vec3 point) const { return known_.height_of(point / variant_.scale); }

    const KnownSurface& known_;
    const Variant& variant_;
    Loops limits_;
    double area_ = 0;
};

using EveryType = testing::TestWithParam<KnownSurface>;

// Writes the variants of a type into one part and runs the program once. Entity, drawing and
// contour are then found by the index of the variant, so the order of variants_of must match the
// order in the file.
TEST_P(EveryType, IsRegisteredDrawnAndHandedOverTrimmedOffsetOrScaled) {
    const KnownSurface& known = GetParam();
    const std::vector<Variant> variants = variants_of(known);
    std::string part;
    for (const Variant& variant : variants) part += variant.controls + known.text(variant.trimming);
    const Zone zone;
    zone.prepare(part);
    EXPECT_EQ(std::stoul(read_file(zone.tmp("unite.res"))), variants.size());

    const auto entities = registered();
    const auto display = zone.display();
    // A surface of type 1 is registered as type 2, so its field reads 1002.
    const int type = known.type == 1 ? 2 : known.type;
    for (int i = 0; i < std::ssize(variants); ++i) {
        SCOPED_TRACE("variant " + std::to_string(i) + "\n" + variants[i].controls);
        EXPECT_THAT(entities.at(i).fields,
                    ElementsAre(1, 0, 1, 1, 1000 + type, 0, known_value, 0, 0, 0, 0, 0));
        Check check(known, variants[i]);
        check.outline(display.at(first_entity_record + i));
        if (known.is_planar()) check.add(plane_contours().at(i));
        // Goes through the pieces of the whole part for each variant and picks out those with its
        // number.
        for_each_piece([&](const SurfacePiece& piece, CurrentSurface& surface) {
            if (piece.attributes.number == first_entity_record + i) check.add(piece, surface);
        });
        check.area();
    }
}

INSTANTIATE_TEST_SUITE_P(, EveryType, testing::ValuesIn(known_surfaces()),
                         [](const auto& test) { return test.param.name; });

/// Everything that a run leaves for facetmk and the front-end.
std::vector<std::string> results_of(const Zone& zone) {
    // Whole files are compared, so two runs count as equal only if their results match byte for
    // byte.
    std::vector<std::string> results;
    for (const char* name : {"surface.res", "nurbs.dat", "nurbs.res", "fplan.res", "miss.res",
                             "stab.res", "revreg.res", "revreg.rst", "visu.new"}) {
        results.push_back(read_file(zone.tmp(name)));
    }
    return results;
}

TEST(TrimmingCurves, OfType1AreBezierCurvesOnEveryCarrier) {
    const std::vector<Vec2d> corners{{0.2, 0.3}, {0.8, 0.4}, {0.4, 0.9}, {0.2, 0.3}};
    const Zone zone;
    for (const KnownSurface& known : known_surfaces()) {
        if (!known.can_be_trimmed()) continue;
        // Some types take their limits as points in space, and then the place is evaluated on the
        // surface. For the others the fraction is converted into the parameter range of the
        // entity, from low to high.
        const auto written = [&known](Vec2d place) {
            if (known.limits == KnownSurface::Limits::in_space) return known.point(place);
            return Vec3d(std::lerp(known.low.x, known.high.x, place.x),
                         std::lerp(known.low.y, known.high.y, place.y), 0);
        };
        const auto with_sides = [&](int type) {
            std::string text = known.entity;
            for (std::size_t i = 1; i < corners.size(); ++i) {
                // A patch of two poles by one, which is a straight side.
                text += patch_text(type, {2, 1, {written(corners[i - 1]), written(corners[i])}});
            }
            return text;
        };
        zone.prepare(known.entity);
        // Has to be read before the next prepare replaces the files.
        const std::vector<std::string> untrimmed = results_of(zone);
        zone.prepare(with_sides(6));
        const std::vector<std::string> as_bezier = results_of(zone);
        // Without this, the comparison of the two types would also pass if both were ignored.
        EXPECT_NE(as_bezier, untrimmed) << known.name;
        zone.prepare(with_sides(1));
        EXPECT_EQ(results_of(zone), as_bezier) << known.name;
    }
}

TEST(ContoursInSpace, TakeNoPartInTheSideTestOfAnOffset) {
    const Zone zone;
    for (const KnownSurface& known : known_surfaces()) {
        // Relies on the order of the enumerators: in_space and whatever follows it take part.
        if (known.limits < KnownSurface::Limits::in_space) continue;
        const std::string face =
            known.text(known.can_be_trimmed() ? Trimming::with_hole : Trimming::none);
        zone.prepare(face);
        const std::string plain = read_file(zone.tmp("fplan.res"));
        // The plain run comes first and its contours are the reference. An offset towards -z must
        // leave them exactly as they were.
        zone.prepare(offset_text(0.5, {0, 0, -1}) + face);
        EXPECT_EQ(read_file(zone.tmp("fplan.res")), plain) << known.name;
    }
}

TEST(CutOffFile, StopsTheRunInEveryTypeAndInItsCurves) {
    // Entry 0 carries curves after the entity, so there the cut falls within a curve. emplace
    // leaves existing entries alone, so this one stays, and each type is tried with the first
    // surface that has it.
    std::map<int, std::string> texts{{0, known_surface("Nurbs").text(Trimming::with_hole)}};
    for (const KnownSurface& known : known_surfaces()) texts.emplace(known.type, known.entity);
    const Zone zone;
    for (const auto& [type, text] : texts) {
        // Drops the last line. The search starts before the final newline and finds the one that
        // ends the line above: "a\nb\n" becomes "a\n".
        write_file(zone.zone("surface.dat"), text.substr(0, text.rfind('\n', text.size() - 2) + 1));
        kit::remove(zone.tmp("erreur.tmp"));
        EXPECT_GE(zone.run("surfprep").exit_code, 0) << type;
        EXPECT_TRUE(zone.has_run_marker()) << type;
        // No complete part is run in this zone, so the file could only come from a run that went
        // on in spite of the cut.
        EXPECT_FALSE(exists(zone.tmp("unite.res"))) << type;
    }
}

}  // namespace
}  // namespace fravel::surfprep
