#include "surface/handover/ruled_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/io/text.hpp"
#include "support/text/fichfuns.hpp"
#include "surface/evaluation/ruled_points.hpp"
#include "surface/handover/records.hpp"

namespace fravel::surface {
namespace {

using platform::UnformattedReader;

constexpr std::string_view file_name = "$TMP/stab.res";

// What a header record announces.
constexpr std::int32_t piece_follows = 0;
constexpr std::int32_t generatrices_follow = 1;

bool is_finite(Range range) {
    return std::isfinite(range.span());
}

void read_points(UnformattedReader& file, std::int64_t count, Generatrix& curve) {
    read_each(file, count, "a generatrix point", curve.points);
    const auto is_sound = [](const GeneratrixPoint& entry) {
        return is_plausible(entry.point) && std::isfinite(entry.t);
    };
    if (count == 0 || !is_finite(curve.range) || !std::ranges::all_of(curve.points, is_sound)) {
        file.fail("a generatrix made of numbers");
    }
}

/// Reads the ranges, the modes and the points of the two generatrices.
GeneratrixLists listab(UnformattedReader& file) {
    GeneratrixLists lists;
    file.read("the range of the first generatrix", lists.first.range);
    file.read("the range of the second generatrix", lists.second.range);
    file.read("the range across", lists.across);
    if (!is_finite(lists.across)) file.fail("the range across");

    std::int32_t direction_mode = 0;
    std::int32_t scaling_flag = 0;
    file.read("the two modes", direction_mode, scaling_flag);
    lists.second_reversed = direction_mode == 1;
    lists.scales_v = scaling_flag == 1;

    std::int32_t first_start = 0;
    std::int32_t second_start = 0;
    std::int32_t second_end = 0;
    file.read("the list bounds", first_start, second_start, second_end);
    if (first_start != 1) file.fail("the list bounds");
    read_points(file, std::int64_t{second_start} - 1, lists.first);
    read_points(file, std::int64_t{second_end} - second_start + 1, lists.second);
    return lists;
}

/// Whether the piece and its limits stay within a million times the distance between the
/// generatrices: the points of the surface run on straight past them, and soon stop being numbers.
bool stays_near(const GeneratrixLists& lists, const SurfacePiece& piece) {
    const auto is_near = [&lists](double v) { return is_plausible(fraction_across(lists, v)); };
    return is_near(piece.box.v.start) && is_near(piece.box.v.end) &&
           std::ranges::all_of(piece.trim,
                               [&](Vec2 entry) { return is_separator(entry) || is_near(entry.y); });
}

/// The run of u over which either generatrix moves: past it both are held on their ends. surfprep
/// cuts a surface at the parameters of both as they stand, and the second may be taken backwards.
Range along(const GeneratrixLists& lists) {
    const Range first = lists.first.range.ascending();
    const Range second = lists.second.range.ascending();
    double start = std::min(first.start, second.start);
    double end = std::max(first.end, second.end);
    if (lists.second_reversed) {
        const double second_end = lists.second.range.end;
        start = std::min(start, second_end - second.end);
        end = std::max(end, second_end - second.start);
    }
    return {static_cast<float>(start), static_cast<float>(end)};
}

}  // namespace

RuledWriter::RuledWriter() : file_(support::ouvunf_create(file_name)) {}

void RuledWriter::begin_surface(const GeneratrixLists& lists, const SurfaceAttributes& attributes) {
    const auto first_count = static_cast<std::int32_t>(lists.first.points.size());
    const auto second_count = static_cast<std::int32_t>(lists.second.points.size());
    file_.write(EntityType::RuledPointSurface, HeaderTail::of(attributes, generatrices_follow));
    file_.write(lists.first.range);
    file_.write(lists.second.range);
    file_.write(lists.across);
    file_.write(std::int32_t{lists.second_reversed ? 1 : 0}, std::int32_t{lists.scales_v ? 1 : 0});
    file_.write(std::int32_t{1}, first_count + 1, first_count + second_count);
    write_each(file_, lists.first.points);
    write_each(file_, lists.second.points);
}

void RuledWriter::write(const SurfacePiece& piece) {
    file_.write(EntityType::RuledPointSurface, HeaderTail::of(piece.attributes, piece_follows));
    write_piece_body(file_, piece);
}

RuledReader::RuledReader() : file_(open_work_file(file_name)) {}

std::optional<SurfacePiece> RuledReader::next(CurrentSurface& surface) {
    while (file_ && !file_->at_end()) {
        EntityType type{};
        HeaderTail tail;
        file_->read("a header record", type, tail);
        if (type != EntityType::RuledPointSurface) file_->fail("a header record");
        if (tail.role != generatrices_follow) {
            const auto* lists = surface.shape_if<GeneratrixLists>();
            if (!has_surface_ || lists == nullptr) file_->fail("a surface before its pieces");
            SurfacePiece piece = read_piece_body(*file_, tail.attributes());
            // Every piece that surfprep writes lies between the ends of the generatrices; across
            // them it reaches as far as its limits.
            const ParameterBox domain = domain_of(piece);
            if (!lies_on(domain, {along(*lists), domain.v})) {
                file_->fail(platform::format_text("the piece of surface %d on its surface",
                                                  piece.attributes.number));
            }
            if (!stays_near(*lists, piece)) file_->fail("a piece near its generatrices");
            return piece;
        }
        surface.load(listab(*file_));
        has_surface_ = true;
    }
    return std::nullopt;
}

}  // namespace fravel::surface
