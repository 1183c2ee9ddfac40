/*
 * Translates a Fiat neutral file into an entity file in one pass, steered by a console dialogue.
 * The entry function opens both files, asks for a layer and the kinds of record wanted, and starts
 * a loop that looks for keyword lines and picks a converter from a table. The converter takes over
 * the reader just behind the keyword line and reads the record in file order, so its reads must
 * match the layout line for line. The NURBS kinds share their building blocks: knots, then poles,
 * then weights if the flag asks for them.
 */
#include "programs/cadconv/translators/fiat.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "programs/cadconv/dialogue/dialogue.hpp"
#include "programs/cadconv/files/cad_input.hpp"
#include "programs/cadconv/files/entity_writer.hpp"
#include "support/text/fichfuns.hpp"

namespace fravel::cadconv {
namespace {

using platform::console_list;
using platform::TextReader;
using platform::TextWriter;

constexpr HeaderLayout header_layout{.decimals = 2, .remark = " *"};
constexpr PointLayout pole_layout{.width = 16, .decimals = 7};
constexpr int all_layers = 0;

/// Knots, weights and (u,v) points stand four values to a line.
std::vector<float> read_group(TextReader& input, std::int64_t count) {
    constexpr std::int64_t per_line = 4;
    check_count(input, count, 0);

    std::vector<float> values;
    // Ten values take lines of 4, 4 and 2: left runs 10, 6, 2 and then -2, which ends the loop.
    // The vector grows line by line, so a huge count runs out of input before it claims memory for
    // all its values. A count of 0 reads no line.
    for (std::int64_t left = count; left > 0; left -= per_line) {
        const auto on_line = static_cast<std::size_t>(std::min(left, per_line));
        values.resize(values.size() + on_line);
        read_values(input, "a line of up to four reals", std::span(values).last(on_line));
    }
    return values;
}

/// The counts of one direction of a NURBS, as a record gives them.
struct Counts {
    int degree = 0;
    int poles = 0;
};

// Reads degree + poles + 1 knots: degree 3 with 6 poles gives 10 knots on three lines. Both counts
// are checked first because they size the read, and the sum is taken in 64 bits so that large
// counts cannot overflow it.
NurbsDirection read_knots(TextReader& input, Counts counts) {
    check_count(input, counts.degree, 0);
    check_count(input, counts.poles);
    NurbsDirection direction{
        .pole_count = counts.poles,
        .degree = counts.degree,
        .knots = read_group(input, std::int64_t{counts.degree} + counts.poles + 1)};
    // The range is not read but taken from the outermost knots, so 0 0 0 0 1 1 1 1 gives 0 to 1.
    direction.range = {direction.knots.front(), direction.knots.back()};
    return direction;
}

std::vector<WeightedPole> read_poles(TextReader& input, std::int64_t count) {
    std::vector<WeightedPole> poles;
    for (std::int64_t i = 0; i < count; ++i) poles.push_back({read_point<Vec3>(input)});
    return poles;
}

// Poles in (u,v) are packed like knots, two points to a line: three poles are 6 values on lines of
// 4 and 2. The third coordinate is set to 0. The signature matches read_poles so that read_curve
// can take either.
std::vector<WeightedPole> read_uv_poles(TextReader& input, std::int64_t count) {
    const std::vector<float> values = read_group(input, 2 * count);
    std::vector<WeightedPole> poles;
    for (std::size_t i = 0; i < values.size(); i += 2) {
        poles.push_back({plausible(input, Vec3(values[i], values[i + 1], 0))});
    }
    return poles;
}

// Must run after the poles are in place, as their number says how many weights to read. With flag
// 0 the record has no weight lines, and reading here would swallow the lines that follow.
void read_weights(TextReader& input, int rational, Nurbs& nurbs) {
    nurbs.set_rational(rational != 0);
    if (rational == 0) return;
    const std::vector<float> weights = read_group(input, std::ssize(nurbs.poles));
    for (std::size_t i = 0; i < weights.size(); ++i) nurbs.poles[i].weight = weights[i];
}

// The knots of v stand before those of u; the poles follow in one run and keep the order in which
// they were read.
Nurbs read_surface(TextReader& input, Counts u, Counts v, int rational) {
    Nurbs surface;
    surface.v = read_knots(input, v);
    surface.u = read_knots(input, u);
    surface.poles = read_poles(input, std::int64_t{u.poles} * v.poles);
    read_weights(input, rational, surface);
    return surface;
}

Nurbs read_curve(TextReader& input, Counts counts, int rational,
                 std::vector<WeightedPole> (*read_its_poles)(TextReader&, std::int64_t)) {
    // Members of a braced initialiser are evaluated in the order they stand, so the knots are read
    // before the poles, as the file has them. Any rewrite must keep that sequence.
    Nurbs curve{.u = read_knots(input, counts),
                .v = {.degree = counts.degree, .range = {0, 0}},
                .poles = read_its_poles(input, counts.poles)};
    read_weights(input, rational, curve);
    return curve;
}

Nurbs read_trimming_curve(TextReader& input) {
    std::array<double, 4> unused{};
    Counts counts;
    int rational = 0;
    int singles = 0;
    std::array<int, 2> pairs{};
    read_values(input, "two reals, a degree, a count and a flag", std::span(unused).first(2),
                counts.degree, counts.poles, rational);
    read_values(input, "four reals", std::span(unused));
    read_values(input, "three counts", singles, std::span(pairs));

    Nurbs curve = read_curve(input, counts, rational, read_uv_poles);
    // These lists are not used, but reading them brings the reader to the next curve. With singles
    // 5 and pairs 3 and 0 they take 5 values on two lines, 6 values on two lines, and no line.
    read_group(input, singles);
    for (const int count : pairs) read_group(input, 2 * std::int64_t{count});
    return curve;
}

/// The count that follows the box of a trimmed surface or of one of its loops.
int read_count_behind_box(TextReader& input) {
    std::array<double, 4> box{};
    int count = 0;
    read_values(input, "four reals and a count", std::span(box), count);
    check_count(input, count, 0);
    return count;
}

/// The loops come a second time, in space. The surface file has no use for that, so a curve may be
/// empty here, as where an edge shrinks to a point.
void skip_loop_in_space(TextReader& input) {
    int curve_count = 0;
    int unused = 0;
    read_values(input, "the number of curves of a loop and an integer", curve_count, unused);
    for (int i = 0; i < curve_count; ++i) {
        Counts counts;
        int rational = 0;
        read_values(input, "a degree, a count and a flag", counts.degree, counts.poles, rational);
        read_group(input, std::int64_t{counts.degree} + counts.poles + 1);
        // Poles in space stand one to a line with three values, so each needs its own call; a
        // single call for three times the count would expect four values to a line.
        for (int pole = 0; pole < counts.poles; ++pole) read_group(input, 3);
        if (rational != 0) read_group(input, counts.poles);
    }
}

// Writes the surface and directly behind it its boundary curves in (u,v), loop by loop. The first
// line gives v before u, for the degrees and for the pole counts.
void convert_trimmed_surface(TextReader& input, int number, TextWriter& output) {
    Counts u;
    Counts v;
    std::array<int, 4> unused{};
    int rational = 0;
    read_values(input, "nine integers", v.degree, u.degree, v.poles, u.poles, std::span(unused),
                rational);
    const Nurbs surface = read_surface(input, u, v, rational);
    console_list("Sup=", number);
    write_nurbs(output, surface, header_layout);

    const int loop_count = read_count_behind_box(input);
    for (int loop = 0; loop < loop_count; ++loop) {
        const int curve_count = read_count_behind_box(input);
        for (int i = 0; i < curve_count; ++i) {
            write_nurbs(output, read_trimming_curve(input), header_layout);
        }
    }
    // The loops in space stand together behind all the loops in (u,v), hence a second run over
    // them. Without it the next surface of the record would begin to read in the middle of these
    // curves.
    for (int loop = 0; loop < loop_count; ++loop) skip_loop_in_space(input);
}

/// A record whose first line has been read.
struct Record {
    std::array<int, 6> values;  ///< The integers of that line, up to the layer.
    int layer;
};

// Poles go from input to output one at a time, so the counts in the header must be checked by the
// caller before this is called.
void copy_poles(TextReader& input, EntityHeader header, std::int64_t count, TextWriter& output) {
    write_header(output, header, header_layout);
    for (std::int64_t i = 0; i < count; ++i) {
        write_point(output, read_point<Vec3d>(input), pole_layout);
    }
}

void convert_bezier_surface(const Record& record, TextReader& input, TextWriter& output) {
    const int nu = record.values[0];
    const int nv = record.values[1];
    console_list("BEZSUP ", nu, nv, " LAYER=", record.layer);
    check_grid(input, nu, nv);
    copy_poles(input, {nu, nv, EntityType::BezierPoles}, std::int64_t{nu} * nv, output);
}

void convert_bezier_curve(const Record& record, TextReader& input, TextWriter& output) {
    const int count = record.values[0];
    console_list("BEZCRV ", count, " LAYER=", record.layer);
    check_count(input, count);
    copy_poles(input, {count, 0, EntityType::BezierPoles}, count, output);
}

void convert_nurbs_surface(const Record& record, TextReader& input, TextWriter& output) {
    // The integers are v degree, u degree, v poles, u poles and the rational flag: 3, 2, 5, 4, 0
    // means degree 3 with 5 poles in v, degree 2 with 4 poles in u, and no weights.
    const Counts v{.degree = record.values[0], .poles = record.values[2]};
    const Counts u{.degree = record.values[1], .poles = record.values[3]};
    console_list("NURSUP ", v.degree, u.degree, " LAYER=", record.layer);
    write_nurbs(output, read_surface(input, u, v, record.values[4]), header_layout);
}

void convert_nurbs_curve(const Record& record, TextReader& input, TextWriter& output) {
    const Counts counts{.degree = record.values[0], .poles = record.values[1]};
    console_list("NSPLIN ", counts.degree, " LAYER=", record.layer);
    write_nurbs(output, read_curve(input, counts, record.values[2], read_poles), header_layout);
}

void convert_trimmed_surfaces(const Record& record, TextReader& input, TextWriter& output) {
    const int count = record.values[0];
    console_list("TSURFA ", 0, count, " LAYER=", record.layer);
    check_count(input, count, 0);
    for (int i = 0; i < count; ++i) convert_trimmed_surface(input, i + 1, output);
}

// The keyword serves both to find a record and, without its "=" and "/", to name it in the
// dialogue. values_before_layer must not exceed the size of Record::values, which is cut to that
// length.
struct RecordKind {
    std::string_view keyword;
    std::size_t values_before_layer;
    void (*convert)(const Record& record, TextReader& input, TextWriter& output);
};

constexpr std::array<RecordKind, 5> record_kinds{{
    {"=BEZSUP/", 2, convert_bezier_surface},
    {"=BEZCRV/", 1, convert_bezier_curve},
    {"=NURSUP/", 5, convert_nurbs_surface},
    {"=NSPLIN/", 3, convert_nurbs_curve},
    {"=TSURFA/", 1, convert_trimmed_surfaces},
}};

// Layer 0 lets all layers pass. With no kinds chosen the input is read to its end and nothing is
// converted.
struct Filter {
    int layer;
    std::vector<RecordKind> kinds;
};

void convert_records(TextReader& input, const Filter& filter, TextWriter& output) {
    while (const auto line = input.next_line()) {
        const auto kind = std::ranges::find_if(
            filter.kinds, [&](const RecordKind& other) { return holds(*line, other.keyword); });
        // Data lines and records of kinds that were not chosen both end up here, so no code is
        // needed to skip a record.
        if (kind == filter.kinds.end()) continue;

        Record record{};
        // The span covers the front of record.values, so the numbers 4, 6 and 12 of a =BEZSUP/
        // line become the values 4 and 6 and the layer 12. The remaining values stay 0.
        const std::span<int> values = std::span(record.values).first(kind->values_before_layer);
        if (!parse_values(after(*line, '/'), values, record.layer)) {
            input.fail("the counts and the layer of a record");
        }
        // A record on another layer is not read here; its lines run through the loop until the
        // next chosen keyword turns up.
        if (filter.layer == all_layers || filter.layer == record.layer) {
            kind->convert(record, input, output);
        }
    }
}

void show_banner() {
    blank_lines(10);
    console_list("##############################################");
    console_list("#    Trascodifica NeutroFIAT > NeutroFRV     #");
    console_list("#    Versione : 21/03/1994                   #");
    console_list("#                                            #");
    console_list("#    Interfacce CAD di Fravel                #");
    console_list("##############################################");
    blank_lines(1);
}

bool ask_kind(const RecordKind& kind) {
    while (true) {
        console_list("Trascodifica ", before(after(kind.keyword, '='), '/'), " (0=NO  1=SI)");
        // An answer that is no integer becomes -1, which is neither choice, so the question is put
        // again.
        const int answer = read_integer_answer().value_or(-1);
        if (answer == 0 || answer == 1) return answer == 1;
    }
}

Filter ask_filter() {
    console_list("LAYER (0=Tutti) :");
    Filter filter{.layer = require_integer_answer("the number of a layer")};
    for (const RecordKind& kind : record_kinds) {
        if (ask_kind(kind)) filter.kinds.push_back(kind);
    }
    return filter;
}

}  // namespace

void fiatfrv() {
    constexpr std::size_t name_width = 20;

    show_banner();
    console_list("Nome file input :");
    const std::string name = read_answer();
    if (!support::exific(name)) {
        console_list("ERRORE!!. FILE ", platform::padded(name, std::max(name.size(), name_width)),
                     " inesistente");
        return;
    }
    TextReader input = support::require_opensq(name);
    console_list("Nome file output:");
    TextWriter output = create_output(read_answer(), {input.name()});

    convert_records(input, ask_filter(), output);
    output.close();
}

}  // namespace fravel::cadconv
