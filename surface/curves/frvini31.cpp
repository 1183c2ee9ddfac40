#include "surface/curves/frvini31.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "foundation/space/segment.hpp"
#include "foundation/space/separator.hpp"
#include "support/tool/liunite.hpp"
#include "surface/curves/carrier.hpp"
#include "surface/curves/pass_curve.hpp"
#include "surface/files/lines.hpp"
#include "surface/geometry/point_counts.hpp"
#include "surface/geometry/primitives.hpp"

namespace fravel::surface {
namespace {

using platform::TextReader;

constexpr int most_points = 500;
constexpr int most_intervals = 98;
constexpr int enough_intervals = 95;

/// A piece shorter than this in space gives no points, unless it opens a chain or belongs to a
/// generatrix. On a carrier too the length in space decides: its ratio to the length in (u, v)
/// would take the sides of a small hole in a long plate for short.
constexpr double shortest_piece = 0.003;

/// How much of a curve such pieces may pass over in a row; a curve may consist of nothing else.
constexpr double longest_skip = 0.02;

constexpr Vec3 end_of_curve{curve_separator, curve_separator, curve_separator};

double parameter_at(const Piece& piece, int step, int intervals) {
    return piece.range.at(static_cast<double>(step) / intervals);
}

void write_trace(platform::TextWriter& trace, std::span<const Vec3> samples) {
    const auto write = [&trace](Vec3 point, int code) {
        using platform::field_f;
        trace.write_line(field_f(point.x, 10, 2), field_f(point.y, 10, 2), field_f(point.z, 10, 2),
                         platform::field_i(code, 6));
    };
    for (const Vec3 sample : samples) write(sample, -1003);
    write({separator, separator, separator}, 9999);
}

/// Whether the samples bow away from their chord by more than the tolerance, yet so gently that
/// each three neighbours among eleven pass for straight.
bool bows_unseen(std::span<const Vec3> samples, double tolerance) {
    constexpr double largest_unseen_bow = 0.0025;
    const double bow =
        Segment3{samples.front(), samples.back()}.distance_to(samples[samples.size() / 2]);
    return bow > tolerance && bow < largest_unseen_bow;
}

/// Gives the points of one curve, and finds how many of them each piece needs.
class Sampler {
public:
    Sampler(const TextReader& file, const PassCurve& curve, const CurveSettings& settings,
            const Carrier* carrier, double scale)
        : file_(file), curve_(curve), settings_(settings), carrier_(carrier), scale_(scale) {}

    /// In space, or with the carrier's parameters as x and y.
    [[nodiscard]] Vec3d point(const Piece& piece, double t) const {
        const Vec3d drawn = curve_.calpoc(piece, t);
        if (carrier_ != nullptr) return checked(Vec3d(carrier_->parameters(drawn.xy()), drawn.z));
        return in_reach(checked(scale_ * drawn));
    }

    /// Samples ever more finely, until the samples ask for no more points than they are.
    PointCount measure(const Piece& piece) {
        int intervals = curve_.is_polyline() ? 4 : 10;
        PointCount need = sample(piece, intervals);
        while (need.count > intervals && intervals < enough_intervals) {
            intervals = std::min(need.count, most_intervals);
            need = sample(piece, intervals);
        }
        if (need.count == 2 &&
            bows_unseen(std::span(samples_).first(intervals + 1), settings_.chord_tolerance)) {
            need.count = 3;
        }
        if (carrier_ != nullptr) {
            const int in_plane = nbptuv(std::span(parameters_).first(intervals + 1), need.length,
                                        carrier_->v_aspect(), settings_.chord_tolerance);
            need.count = std::max(need.count, in_plane);
        }
        return {std::min(need.count, most_points), need.length};
    }

private:
    PointCount sample(const Piece& piece, int intervals) {
        constexpr int most_traced_intervals = 10;
        for (int step = 0; step <= intervals; ++step) {
            const Vec3d at = point(piece, parameter_at(piece, step, intervals));
            if (carrier_ == nullptr) {
                samples_[step] = Vec3(at);
            } else {
                const Carrier::Sample on_carrier = carrier_->sample(at.xy());
                samples_[step] = Vec3(checked(on_carrier.point));
                parameters_[step] = on_carrier.parameters;
            }
        }
        const std::span<const Vec3> taken = std::span(samples_).first(intervals + 1);
        if (settings_.trace != nullptr && intervals <= most_traced_intervals) {
            write_trace(*settings_.trace, taken);
        }
        return nbptcr(taken, settings_.chord_tolerance);
    }

    [[nodiscard]] Vec3d checked(Vec3d point) const {
        if (!is_plausible(point)) file_.fail("a curve whose coordinates stay under a million");
        return point;
    }

    [[nodiscard]] Vec3d in_reach(Vec3d point) const {
        if (settings_.refuse_far_point && !is_clear_of_separators(point)) {
            settings_.refuse_far_point(point);
        }
        return point;
    }

    const TextReader& file_;
    const PassCurve& curve_;
    const CurveSettings& settings_;
    const Carrier* carrier_;
    double scale_;
    std::array<Vec3, most_intervals + 1> samples_;
    std::array<Vec2, most_intervals + 1> parameters_;
};

/// Whether a trimming curve that starts here goes on from the curve before it.
bool continues(const ContourPoints& contour, Vec3d start) {
    constexpr double same_point = 0.00001;
    if (contour.size() < 2 || !is_separator(contour.back())) return false;
    return dist3p({contour[contour.size() - 2].xy(), 0}, {Vec3(start).xy(), 0}) < same_point;
}

}  // namespace

void CurvePass::calcon(TextReader& file, const EntityHeader& header, CurrentSurface* surface,
                       ContourPoints& contour) {
    std::optional<Carrier> carrier;
    if (surface != nullptr) carrier.emplace(*surface, settings_);
    const NurbsReading reading{.exchanges_xy = carrier && carrier->takes_nurbs_exchanged(),
                               .scales_range = carrier.has_value(),
                               .end_knots = settings_.end_knots};
    PassCurve curve(file, header, reading, store_, settings_.messages);
    Sampler sampler(file, curve, settings_, carrier ? &*carrier : nullptr, scale_);

    bool opens_chain = curve.is_chain();
    bool follows_points = false;  // The piece before gave points, and its last is this one's first.
    double skipped = 0;
    for (std::size_t index = 0; index < curve.piece_count(); ++index) {
        const std::optional<Piece> piece = curve.piece(index, EndSpans::cut);
        if (!piece) continue;
        const auto [count, length] = sampler.measure(*piece);
        if (!std::exchange(opens_chain, false) && length < shortest_piece &&
            skipped < longest_skip) {
            follows_points = false;
            skipped += length;
            continue;
        }
        skipped = 0;
        if (std::exchange(follows_points, true)) contour.pop_back();
        for (int step = 0; step < count; ++step) {
            const Vec3d point = sampler.point(*piece, parameter_at(*piece, step, count - 1));
            if (step == 0 && carrier && continues(contour, point)) {
                contour.pop_back();
            } else {
                contour.push_back(Vec3(point));
            }
        }
    }
    if (curve.is_chain() || follows_points) contour.push_back(end_of_curve);
    curve.release();
}

void CurvePass::extend_generatrix(TextReader& file, const EntityHeader& header,
                                  ListParameters parameters, std::vector<GeneratrixPoint>& points) {
    PassCurve curve(file, header, {.end_knots = settings_.end_knots}, store_, settings_.messages);
    Sampler sampler(file, curve, settings_, nullptr, scale_);
    const EndSpans end_spans = settings_.whole_end_spans ? EndSpans::whole : EndSpans::cut;

    const std::size_t size_before = points.size();
    for (std::size_t index = 0; index < curve.piece_count(); ++index) {
        const std::optional<Piece> piece = curve.piece(index, end_spans);
        if (!piece) continue;
        if (!parameters.first) parameters.first = piece->range.start;
        if (points.size() > size_before) points.pop_back();

        const int count = sampler.measure(*piece).count;
        for (int step = 0; step < count; ++step) {
            const double t = parameter_at(*piece, step, count - 1);
            points.push_back({Vec3(sampler.point(*piece, t)),
                              static_cast<float>(t - *parameters.first + parameters.base)});
        }
    }
    curve.release();
}

bool CurvePass::lientc(TextReader& file, double factor, ContourPoints& contour) {
    std::optional<EntityHeader> header = li15(file);
    for (; header && header->type == EntityType::UnitRecord; header = li15(file)) {
        float unit = 1;
        file.read("a scale factor", unit);
        if (!support::is_plausible_scale(factor * unit))
            file.fail("a scale factor from 0.001 to 1000");
        fixech(factor * unit);
    }
    if (header) calcr3(file, header->in_space(), contour);
    return header.has_value();
}

}  // namespace fravel::surface
