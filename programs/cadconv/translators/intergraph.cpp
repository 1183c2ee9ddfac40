/*
 * Translates the B-spline surfaces or the curves of an Intergraph listing into a labelled entity
 * file. A dialogue settles the listing, the kind of block and the output; the main loop then
 * searches for the keyword of that kind and lets the matching converter read on from there.
 * Reading goes by position: an integer is searched for over several lines if need be, whereas a
 * real must stand on the very next line. The reads and skips of a converter therefore have to
 * follow its block exactly.
 */
#include "programs/cadconv/translators/intergraph.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/io/text.hpp"
#include "programs/cadconv/dialogue/dialogue.hpp"
#include "programs/cadconv/dialogue/ixmisc.hpp"
#include "programs/cadconv/files/cad_input.hpp"
#include "programs/cadconv/files/entity_writer.hpp"
#include "support/run/errfuns.hpp"
#include "support/text/charfuns.hpp"
#include "support/text/chtexg.hpp"
#include "support/text/fichfuns.hpp"

namespace fravel::cadconv {
namespace {

using platform::layout;
using platform::TextReader;
using support::errfat;
using support::TextCache;

// Lines of the text catalogue.
constexpr int cannot_create = 84;
constexpr int cannot_open = 85;
constexpr int wrong_answer = 92;
constexpr int title = 184;
constexpr int input_prompt = 185;
constexpr int kind_prompt = 186;
constexpr int output_prompt = 187;
constexpr int surface_caption = 188;
constexpr int curve_caption = 189;
constexpr int finished = 190;

constexpr int most_curve_poles = 600;
constexpr int most_surface_poles = 20000;

/// Reads up to the next line that begins with the keyword; false at the end of the listing.
bool rechmot(TextReader& listing, std::string_view keyword) {
    while (const auto line = listing.next_line()) {
        if (line->starts_with(keyword)) return true;
    }
    return false;
}

/// The next integer that stands as word `place` of a line, counted from 1.
int prchin(TextReader& listing, std::size_t place = 2) {
    while (const auto line = listing.next_line()) {
        const std::vector<std::string_view> words = support::decmot(*line, place);
        // Lines that are too short, or whose word is no integer, are passed over. With place 2 a
        // line "poles" is skipped and "order 4" gives 4. Captions need no skip before an integer,
        // but a stray integer in that place would be taken.
        if (words.size() < place) continue;
        if (const std::optional<int> value = platform::parse_number<int>(words.back())) {
            return *value;
        }
    }
    // The function has no value to return here, so it relies on errfat not coming back.
    errfat("prchin", "Unexpected EOF");
}

/// The real at the start of the next line.
float prchr(TextReader& listing) {
    constexpr std::size_t width = 34;

    const std::optional<std::string_view> line = listing.next_line();
    // Unlike prchin this does not search: the next line must begin with the number, so lines in
    // between have to be skipped by the caller.
    if (!line) errfat("prchr", "Unexpected EOF");
    const std::string_view field =
        platform::trim_right(leading_field(*line, width, support::NumberKind::real));
    const std::optional<double> value = platform::read_f(field, 0);
    // The size is tested while the value is still a double, since converting one beyond the range
    // of float is undefined.
    if (field.empty() || !value || std::abs(*value) > std::numeric_limits<float>::max()) {
        errfat("prchr", layout("Bad real number \"", field, "\""));
    }
    return static_cast<float>(*value);
}

/// Passes over `count` lines.
void skip(TextReader& listing, int count) {
    for (int i = 0; i < count; ++i) {
        if (!listing.next_line()) errfat("skip", "skip(%) - unexpected EOF", {count});
    }
}

// Passes over integers, not lines: lines without an integer as second word are swallowed on the
// way and do not count.
void skip_integers(TextReader& listing, int count) {
    for (int i = 0; i < count; ++i) prchin(listing);
}

/// Points of `dimensions` coordinates, with one line between two of them.
std::vector<Vec3> read_points(TextReader& listing, int count, std::size_t dimensions) {
    std::vector<Vec3> points;
    for (int i = 0; i < count; ++i) {
        // The line between two points is skipped before the second and later ones, never after the
        // last, so the reader stops right behind the last coordinate. Two points of three
        // coordinates take 3 + 1 + 3 = 7 lines.
        if (i > 0) skip(listing, 1);
        Vec3 point;
        for (std::size_t axis = 0; axis < dimensions; ++axis) point[axis] = prchr(listing);
        points.push_back(point);
    }
    return points;
}

/// A rational block lists its poles multiplied by their weights, then as they are.
std::vector<Vec3> read_unweighted_poles(TextReader& listing, int count) {
    std::vector<Vec3> poles = read_points(listing, count, 3);
    const std::optional<std::string_view> line = listing.next_line();
    if (line && line->starts_with("unweighted")) return read_points(listing, count, 3);
    // The line just read may already hold the rational flag, so it is given back for read_poles to
    // find.
    listing.backspace();
    return poles;
}

/// Reads the poles, the rational flag and the weights.
void read_poles(TextReader& listing, int count, Nurbs& nurbs) {
    // The plausibility check applies to the poles that are kept; where a block lists them twice,
    // the weighted set is dropped unchecked.
    for (const Vec3 pole : read_unweighted_poles(listing, count)) {
        nurbs.poles.push_back({plausible(listing, pole)});
    }
    const bool rational = prchin(listing) != 0;
    nurbs.set_rational(rational);
    if (!rational) return;
    // The weights follow the flag directly, one to a line and in the order of the poles.
    for (WeightedPole& pole : nurbs.poles) pole.weight = prchr(listing);
}

// The number of knots is read from the listing, not derived from order and poles. The knots follow
// it line after line, with nothing between them.
std::vector<float> read_knots(TextReader& listing) {
    const int count = prchin(listing);
    require_at_least(listing, count, 0);
    std::vector<float> knots;
    while (std::ssize(knots) < count) knots.push_back(prchr(listing));
    return knots;
}

// Used for orders, pole counts and point counts, none of which may be 0. An order of 1 still
// passes and gives degree 0.
int read_count(TextReader& listing, std::size_t place = 2) {
    const int count = prchin(listing, place);
    require_at_least(listing, count, 1);
    return count;
}

NurbsLabels curve_labels(int number) {
    return {.header = "NURBS $" + std::to_string(number),
            .poles = "poles",
            .degrees = "order",
            .rational = "rational",
            .u_range = "udeb, ufin",
            .u_knots = "noueds u",
            .v_knots = "noueds v"};
}

// Starts from the labels of a curve, which already name the knots of v, and replaces or adds those
// that mention both directions.
NurbsLabels surface_labels(int number) {
    NurbsLabels labels = curve_labels(number);
    labels.degrees = "order u,v";
    labels.rational = "rational u,v";
    labels.v_range = "vdeb, vfin";
    return labels;
}

/// Converts one "BScurve" block.
void igcourbe(TextReader& listing, int number, LabelledFile& output) {
    Nurbs curve;
    // The listing gives the order, which is one more than the degree: order 4 is a cubic.
    curve.u.degree = read_count(listing) - 1;
    skip_integers(listing, 2);
    curve.u.pole_count = read_count(listing);
    // The limit is applied before the poles are read, so the count must be known and tested at
    // this point.
    support::vertab("trtcrb", "poltab", most_curve_poles, curve.u.pole_count);

    read_poles(listing, curve.u.pole_count, curve);
    curve.u.knots = read_knots(listing);
    skip(listing, 2);
    skip_integers(listing, 1);
    write_nurbs(output, curve, curve_labels(number));
}

/// Converts one trimming polyline.
void igtrim(TextReader& listing, LabelledFile& output) {
    // The point count is the fourth word of its line, not the second as for the other integers.
    const int count = read_count(listing, 4);
    std::vector<Vec3> points = read_points(listing, count, 2);
    for (Vec3& point : points) point = plausible(listing, point);
    write_points(output, {count, 0, EntityType::BezierPatch}, "Polyline u,v trim", points);
}

// Writes the outline of the unit square in (u,v) as four entities of two points. The first corner
// is repeated at the end, so the pair at index 3 closes the outline from (1,0) to (0,0). The first
// entity alone carries the caption.
void write_surface_boundary(LabelledFile& output) {
    constexpr std::array<Vec3, 5> corners{{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}}};
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        write_points(output, {2, 0, EntityType::BezierPatch}, i == 0 ? "surface boundary" : "",
                     std::span(corners).subspan(i, 2));
    }
}

/// Converts one "BSsurface" block with its trimming polylines.
void igsurf(TextReader& listing, int number, LabelledFile& output) {
    Nurbs surface;
    surface.u.degree = read_count(listing) - 1;
    surface.v.degree = read_count(listing) - 1;
    skip_integers(listing, 4);
    surface.u.pole_count = read_count(listing);
    surface.v.pole_count = read_count(listing);
    // The product is formed in 64 bits, so two large counts cannot overflow before the limit is
    // applied; 200 by 100 gives 20000. The later cast to int rests on that limit.
    const std::int64_t pole_count = std::int64_t{surface.u.pole_count} * surface.v.pole_count;
    support::vertab("trtsrf", "poltab", most_surface_poles, pole_count);

    read_poles(listing, static_cast<int>(pole_count), surface);
    surface.u.knots = read_knots(listing);
    surface.v.knots = read_knots(listing);
    // These four lines must go before the next search, because prchin would accept an integer
    // found in them as the flag.
    skip(listing, 4);
    const bool keeps_its_boundary = prchin(listing) == 1;
    const int trim_count = prchin(listing);

    write_nurbs(output, surface, surface_labels(number));
    // The outline is written when the flag is 1 and there are trims to stand beside it. An
    // untrimmed surface gets no boundary at all.
    if (trim_count > 0 && keeps_its_boundary) write_surface_boundary(output);
    for (int i = 0; i < trim_count; ++i) igtrim(listing, output);
}

// Ties a keyword to its converter and to the catalogue line shown before each number. One run
// handles one kind.
struct BlockKind {
    std::string_view keyword;
    int caption;
    void (*convert)(TextReader& listing, int number, LabelledFile& output);
};

constexpr BlockKind surface_blocks{"BSsurface", surface_caption, igsurf};
constexpr BlockKind curve_blocks{"BScurve", curve_caption, igcourbe};

/// Nothing when the user gives no name.
std::optional<TextReader> ask_listing(TextCache& texts) {
    while (true) {
        msgask(texts, input_prompt);
        const std::string name = read_answer();
        if (name.empty()) return std::nullopt;
        if (auto listing = support::ouvseq(name)) return std::move(*listing);
        msgline(texts, -cannot_open);
    }
}

/// The prompt shows the two answers as its last capitals, before the default in brackets.
BlockKind ask_kind(TextCache& texts) {
    std::string letters = lastcaps(before(texts.chtexg(kind_prompt), '['), 2);
    if (letters.size() < 2) letters = "SC";

    while (true) {
        msgline(texts, 0);
        msgask(texts, kind_prompt);
        const std::string answer = read_answer();
        // Only the first character of an answer counts, in either case, and an empty answer takes
        // the first letter, which means surfaces. With the letters SC, "curve" selects curves.
        const char letter = answer.empty() ? letters[0] : platform::to_upper(answer.front());
        if (letter == letters[0]) return surface_blocks;
        if (letter == letters[1]) return curve_blocks;
        msgline(texts, -wrong_answer);
    }
}

// An empty answer takes the suggested name, which is formed from the name of the listing; the
// listing must therefore be open before this is asked.
platform::TextWriter ask_output(TextCache& texts, const TextReader& listing) {
    const std::string by_default = fdefname(listing.name(), ".frv");
    while (true) {
        msgline(texts, 0);
        txtask(layout(texts.chtexg(output_prompt), " [", by_default, "]"));
        const std::string name = read_answer();
        if (auto file = try_create_output(name.empty() ? by_default : name, {listing.name()})) {
            return std::move(*file);
        }
        msgline(texts, -cannot_create);
    }
}

struct Translation {
    TextReader listing;
    BlockKind blocks;
    LabelledFile output;
};

/// Holds the dialogue and opens both files; nothing when the user leaves.
std::optional<Translation> igdial(TextCache& texts) {
    txttitle(texts.chtexg(title) + " V2.6");
    msgline(texts, 0);
    std::optional<TextReader> listing = ask_listing(texts);
    if (!listing) return std::nullopt;

    const BlockKind blocks = ask_kind(texts);
    LabelledFile output{ask_output(texts, *listing)};
    msgline(texts, 0);
    return Translation{std::move(*listing), blocks, std::move(output)};
}

}  // namespace

void ig() {
    TextCache texts;
    std::optional<Translation> translation = igdial(texts);
    if (!translation) return;

    // The binding is a reference, so the loop works on the reader and the file held in
    // translation.
    auto& [listing, blocks, output] = *translation;
    // The number counts blocks of the chosen kind from 1, so the third curve is labelled "NURBS
    // $3" whatever surfaces stand between. The search resumes where the converter stopped, which
    // must not be beyond the next keyword line.
    for (int number = 1; rechmot(listing, blocks.keyword); ++number) {
        msgask(texts, blocks.caption);
        platform::console_line(std::to_string(number));
        blocks.convert(listing, number, output);
    }
    output.lines.close();

    msgline(texts, 0);
    txtline(listing.name() + " --> " + output.lines.name());
    msgline(texts, finished);
}

}  // namespace fravel::cadconv
