/*
 * Checks the reading of surfaces from text, the text form in which stored surfaces are written and
 * read back, and the file of trim points. Input is built by fixture helpers or spelt out, passed
 * to a reader, and judged by the values returned or by the message of the stop it causes. The text
 * form tests go round in a circle: a surface is read, written to revreg.res, loaded again and
 * compared with the first by its text and by its points. A writer is closed before its file is
 * read, since the comparison needs the whole text on disk.
 */
#include <vector>

#include "surface/evaluation/srfeval.hpp"
#include "surface/files/sautcm.hpp"
#include "surface/files/srfcharg.hpp"
#include "surface/store/srfblall.hpp"
#include "tests/surface/fixtures.hpp"

namespace fravel::surface {
namespace {

using platform::TextReader;
using platform::TextWriter;
using testing::AllOf;
using testing::ElementsAre;

using Reading = InScratch;

std::string turned(const std::string& generatrix) {
    return revolution_text({1, 2, 3}, {0.6, 0, 0.8}, 0.25, 2, generatrix, 0.5);
}

std::vector<double> fields(std::optional<EntityHeader> header) {
    // An absent header gives an empty list, so a comparison with four values fails with a readable
    // message instead of dereferencing nothing.
    if (!header) return {};
    return {1.0 * header->nu, 1.0 * header->nv, 1.0 * code_of(header->type), header->value};
}

TEST_F(Reading, OnlyLi15CorrectsHeaders) {
    // The third header is split over two lines, uses a comma and has text after its fourth value;
    // the reader must take four values wherever they stand and drop the rest of the line.
    TextReader file = reader_of("0 0 1 0.5\n4 3 1 0\n5,1\n22 0.0 * label\n\n");
    // Pole counts of 0 are raised to 1. In the next header type 1 with three rows in v becomes
    // type 2, while a single row keeps type 1.
    EXPECT_THAT(fields(li15(file)), ElementsAre(1, 1, 1, 0.5));
    EXPECT_THAT(fields(li15(file)), ElementsAre(4, 3, 2, 0));
    EXPECT_THAT(fields(li15(file)), ElementsAre(5, 1, 22, 0));
    EXPECT_EQ(li15(file), std::nullopt);

    // Reads the same text again through litete, which must return the counts and the type as they
    // stand.
    file.rewind();
    EXPECT_THAT(fields(litete(file)), ElementsAre(0, 0, 1, 0.5));
    EXPECT_THAT(fields(litete(file)), ElementsAre(4, 3, 1, 0));
}

TEST_F(Reading, AnUnreadableOrCutOffHeaderIsReported) {
    // The first text has no number where one is due, the second ends after three of the four
    // values. Both must lead to the same report, unlike a clean end of file, which gives no header
    // and no stop.
    for (const char* text : {"# comment\n", "4 4 2"}) {
        TextReader file = reader_of(text);
        EXPECT_THAT(stop_message([&] { (void)li15(file); }),
                    AllOf(HasSubstr("   whilst reading surface.dat or frv file  \n"),
                          HasSubstr(" Error number    0")));
        EXPECT_THAT(read_file(scratch.tmp("frverror.prg")), HasSubstr("in subroutine li15"));
        EXPECT_TRUE(scratch.has_run_marker());
    }
}

TEST_F(Reading, SkipsCommentLinesOnRequest) {
    TextReader file = reader_of("#a\n#b\n #c\n#d\n");
    sautcm(file);
    // A second call with no comment line ahead must leave the position alone. A line that starts
    // with a blank before the # counts as data and is kept.
    sautcm(file);
    EXPECT_EQ(file.next_line(), " #c");
    sautcm(file);
    EXPECT_EQ(file.next_line(), std::nullopt);
}

TEST_F(Reading, PolylinesKeepTheirCornersAndEveryTwentiethPoint) {
    std::string line;
    // The hundred points lie on one straight line with no corner, so what stays is one in twenty
    // and the last: 0, 20, 40, 60, 80 and 99.
    for (int i = 0; i < 100; ++i) line += values_text({0.1 * i, 3});
    TextReader file = reader_of(line + "0 0 0\n1 0.0009 0\n2 0 0\n2 0 5\n");
    std::vector<long> kept;
    for (const Vec3 point : litype2(file, 100)) kept.push_back(std::lround(point.x * 10));
    EXPECT_THAT(kept, ElementsAre(0, 20, 40, 60, 80, 99));
    // The second point lies 0.0009 off the line between its neighbours and is dropped; the third
    // is a real corner and stays.
    EXPECT_THAT(lity22(file, 4), ElementsAre(Vec3(0, 0, 0), Vec3(2, 0, 0), Vec3(2, 0, 5)));
}

TEST_F(Reading, TooLongAPolylineStopsWithBothMessages) {
    const std::string lines = " Software error in subroutine litype2 \n 15001  : > 15000\n";
    const auto read = [] {
        // The input is empty, so the expected message can only come from the count, checked before
        // a point is read.
        TextReader file = reader_of("");
        TextWriter messages = TextWriter::create("info.dat").value();
        (void)lity22(file, 15001, &messages);
    };
    EXPECT_THAT(stop_message(read), testing::StartsWith(lines));
    EXPECT_EQ(read_file("info.dat"), lines);
}

TEST_F(Reading, NurbsCurveKnotsAreMadeStretchedRaisedAndClamped) {
    // Five poles of degree 3 need nine knots. A knot count of 0 has them made, with four equal at
    // each end and 0.5 between. In the row with knots 0 1 2 3 2 5, the falling 2 is raised to 3,
    // then the outer knots are set to the fourth and sixth, 3 and 5, and the range end 9 comes
    // down to the last knot read, 8.
    const struct {
        const char* range_and_knots;
        NurbsReading reading;
        std::vector<float> knots;
        Range range;
    } cases[] = {
        {"0 1\n\n0\n", {}, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, {0, 1}},
        {"0 1\n\n0\n", {.scales_range = true}, {0, 0, 0, 0, 50, 100, 100, 100, 100}, {0, 100}},
        {"0 10\n\n0\n", {.scales_range = true}, {0, 0, 0, 0, 50, 100, 100, 100, 100}, {0, 100}},
        {"0 100\n\n0\n", {.scales_range = true}, {0, 0, 0, 0, 50, 100, 100, 100, 100}, {0, 100}},
        {"3 9\n\n9\n0\n1\n2\n3\n2\n5\n6\n7\n8\n", {}, {3, 3, 3, 3, 3, 5, 5, 5, 5}, {3, 8}},
        {"3 5\n\n9\n0\n1\n2\n3\n4\n5\n6\n7\n8\n",
         {.end_knots = EndKnots::as_read},
         {0, 1, 2, 3, 4, 5, 6, 7, 8},
         {3, 5}},
        {"0 2\n\n9\n-3\n-2\n-1\n0\n1\n2\n3\n4\n5\n", {}, {-3, -2, -1, 0, 1, 2, 3, 4, 5}, {0, 2}},
    };
    for (const auto& [range_and_knots, reading, knots, range] : cases) {
        TextReader file = reader_of(std::string("1 2 3 4\n1 2 3 4\n1 2 3 4\n1 2 3 4\n1 2 3 4\n") +
                                    "3 3\n0 0\n" + range_and_knots + "0\nnext\n");
        const NurbsCurve curve = linurc(file, 5, reading);
        EXPECT_EQ(curve.knots, knots) << range_and_knots;
        EXPECT_EQ(curve.range, range) << range_and_knots;
        // The pole lines carry a fourth value of 4, yet the weight comes out as 1.
        EXPECT_EQ(curve.poles.back(), (WeightedPole{{1, 2, 3}, 1}));
        // The reader has to use up its closing 0 and nothing beyond, or whatever follows the curve
        // in a file would be misread.
        EXPECT_EQ(file.next_line(), "next");
    }
}

TEST_F(Reading, RefusesWhatTheStoreCannotHoldByFileAndLine) {
    const std::string segment = segment_text({}, {1, 0, 0});
    Nurbs extra_knot = nurbs_polyline({{}, {1, 0, 0}});
    // Two points of degree 1 take 2 + 1 + 1 = 4 knots, so this fifth one is refused.
    extra_knot.knots_u.push_back(1);
    // Each limit is passed by the least that shows it: 442 poles against 441, 20001 against 20000,
    // degree 29 and a coordinate of exactly a million. The line number belongs to the spot where
    // reading stopped.
    const std::pair<std::string, const char*> cases[] = {
        {turned(composite_text({bezier_curve_text({{}, {}})})), "line 9: expected an arc or"},
        {turned(composite_text({composite_text({segment})})), "line 11: expected an arc or"},
        {turned(composite_text({})), "line 6: expected a composite curve with members"},
        {turned(polyline_text({{}, {1, 0, 0}})), "line 8: expected an exact curve"},
        {ruled_text({segment}, {uv_polyline_text({{}, {1, 0}})}), "line 12: expected an exact"},
        {turned(header_text(442, 1, 6)), "line 6: expected a pole count from 1 to 441, not 442"},
        {turned(header_text(20001, 1, 9)), "line 6: expected a pole count from 1 to 20000"},
        {turned(nurbs_text(nurbs_hills(30, 1, 29, 0, {}))), "line 37: expected a degree"},
        {turned(nurbs_text(extra_knot)), "line 13: expected 4 knots, not 5"},
        {turned(segment_text({}, {1e6, 0, 0})), "line 9: expected coordinates under a million"},
        {turned(header_text(2, 1, 6) + "1 2 3\n"), "line 8: expected a pole"},
        {revolution_text({}, {}, 0, 1, segment), "line 4: expected the direction of an axis"},
    };
    for (const auto& [text, message] : cases) {
        // Under C++17 rules a lambda cannot capture a structured binding, so it captures this
        // plain reference instead.
        const std::string& input = text;
        EXPECT_THAT(stop_message([&] { read_store_surface(input); }),
                    AllOf(HasSubstr("input.frv"), HasSubstr(message)));
    }
}

TEST_F(Reading, FaultyStoreSurfacesAreFatal) {
    // The 5104 words in the memory message are three for each of the 1700 curves and four for the
    // head of the block, 5100 + 4.
    const std::pair<std::string, const char*> cases[] = {
        {header_text(2, 2, 12), "Surface type 12 unknown"},
        {turned(""), "Unexpected EOF unit 15"},
        {turned("x\n"), " line=[x]\n Fatal error in litete : \n Erreur de lecture"},
        {turned(header_text(1, 1, 7)), "Type de courbe 7 inconnu"},
        {turned(header_text(1700, 1, 15)), "Not enough memory (5104 needed) for 1700 curves"},
        {header_text(2, 2, 11) + "0 one  \n", " line=[0 one]\n Fatal error in lirels"},
        {header_text(2, 2, 13) + "0.5\n", "erreur de lecture de 1 entiers"},
    };
    for (const auto& [text, message] : cases) {
        const std::string& input = text;
        EXPECT_THAT(stop_message([&] { read_store_surface(input); }), HasSubstr(message));
    }
}

class TextForm : public InScratch {
protected:
    static std::string text_of(const StoreSurface& surface) {
        TextWriter file = TextWriter::create("revreg.res").value();
        ecsurf(file, surface);
        // Without this the read on the next line could miss text still held in the writer's
        // buffer.
        file.close();
        return read_file("revreg.res");
    }

    static LoadedSurface loaded_from(const std::string& text) {
        // The type in front of the block is read here and handed to chsurf, which carries on from
        // the position after it.
        TextReader file = reader_of(text);
        return chsurf(file, EntityType{liint1(file)});
    }

    const std::string arc = arc_text({{5, 1, 0}, 2, 0, 1.5, {0, 1, 0}, {0, 0, 1}});
    const std::string segment = header_text(1, 1, 27) + "0 2\n1 2 3\n4 5 6\n";
    const std::string chain = composite_text({arc, segment});
    // One third has no finite decimal form, so it comes back unchanged only if the text carries
    // enough digits.
    const PoleGrid cubic{4, 1, {{1.0 / 3, 0, 0}, {2, 1, 1}, {3, -1, 2}, {1, 0, 4}}};
};

TEST_F(TextForm, BringsBackEverySurfaceExactly) {
    const std::string ranged = header_text(4, 1, 5) + "0.5 2\n" + points_text(cubic.poles);
    const std::string nurbs = nurbs_text(nurbs_arc({9, 0, 0}, 3, 0.2, 2.9));
    std::vector<std::string> texts;
    // Each curve is used three ways: as the generatrix of a revolution, and as the first and the
    // second curve of a ruled surface. Composites and partial ranges thus meet each kind of curve.
    for (const std::string& curve : {arc, segment, chain, patch_text(1, cubic),
                                     patch_text(4, cubic), ranged, patch_text(6, cubic), nurbs}) {
        texts.insert(texts.end(), {turned(curve), ruled_text({curve}, {nurbs, 0.1, 0.8}, 0.5),
                                   ruled_text({chain, 0, 3.5}, {curve}, 0.5)});
    }
    for (const std::string& text : texts) {
        const StoreSurface read = read_store_surface(text);
        const std::string form = text_of(read);
        // A trim record is added because the written form has none and loading asks for one; its
        // last number is checked below.
        const LoadedSurface loaded = loaded_from(form + "3 9\n");
        EXPECT_EQ(text_of(loaded.surface), form);
        EXPECT_EQ(loaded.trim.last, 9);
        EXPECT_EQ(chprms(loaded.surface).value, 0.5);
        // Each surface has its own cache, so neither evaluation can take over results from the
        // other and hide a difference.
        RevolutionCache first;
        RevolutionCache second;
        for_grid(chprms(read).box, [&](double u, double v) {
            ASSERT_EQ(evsrfc(loaded.surface, read.type(), u, v, second), evsurf(read, u, v, first))
                << text;
        });
    }
}

TEST_F(TextForm, BringsBackAPolylineWithAllItsPoints) {
    // The middle point lies on the straight line between the others. Readers that thin out
    // polylines would drop it, but this form must keep it.
    const SimpleCurve line{EntityType::BezierPatch, {{0, 0.1, 0}, {0.5, 0.1, 0}, {1, 0.1, 0}}};
    TextWriter written = TextWriter::create("curve").value();
    eccorb(written, line);
    written.close();
    TextReader file = reader_of(read_file("curve"));
    EXPECT_EQ(chcorb(file, line.type).points, line.points);
}

TEST_F(TextForm, HoldsTheWordsOfEveryBlock) {
    // Splits text into numbers line by line, so the comparison ignores spacing and the way numbers
    // are spelt but still notices a changed line break.
    const auto values = [](const std::string& text) {
        std::vector<std::vector<double>> lines;
        for (const std::string& line : lines_of(text)) {
            platform::ListInput input(line);
            lines.emplace_back();
            for (double value = 0; input.read(value) == platform::ReadStatus::ok;) {
                lines.back().push_back(value);
            }
        }
        return lines;
    };
    const std::string line = bezier_curve_text({{1, 2, 3}, {4, 5, 6}});
    // The 11 in the ruled block and in the composite block is one more than the ten words each of
    // them holds. In the composite each member takes three words, the last being where it ends
    // along the whole curve: 1.5, then 1.5 + 2 = 3.5.
    EXPECT_EQ(values(text_of(read_store_surface(ruled_text({chain, 1, 3}, {line}, 0.5)))),
              values("13\n13 0.5 1 3 0 1 11 -6 0 0\n"
                     "15\n15 0 3.5 2 11 14 1.5 34 27 3.5\n"
                     "14\n14 0 1.5 2 0 0 0 9\n"
                     "40\n40 0 1 0 0 0 1 1 0 0 5 1 0\n"
                     "27\n27 0 2 1 2 3 4 5 6\n"
                     "-6\n2\n1 2 3\n4 5 6\n"));
    // The reference (3, 9, 7) gives the second frame its origin (3, 4, 7) on the axis and its x
    // direction (0, 1, 0). The first frame is the inverse: it takes the reference to x = 9 - 4 =
    // 5, y = -3 + 3 = 0 and z = 0.
    EXPECT_EQ(values(text_of(read_store_surface("2 2 11 0.5\n1 2\n3 4 0\n0 0 1\n3 9 7\n" + line))),
              values("11\n11 0.5 0 1 1 2 3 4 0 0 0 1 3 9 7"
                     " 0 -1 0 1 0 0 0 0 1 -4 3 -7 0 1 0 -1 0 0 0 0 1 3 4 7 -6 -7\n"
                     "-6\n2\n1 2 3\n4 5 6\n"));
}

TEST_F(TextForm, IsReadWhateverItsLineBreaksAndStoredReferences) {
    // The references 4000 and -77 point nowhere useful and the composite is broken over several
    // lines, so the blocks must be found by their order in the text.
    const StoreSurface surface = loaded_from(
                                     "13\n13 0 0 2 0 1\n4000 4000 0 0\n"
                                     "15\n15 0\n9\n1 -77 27 9\n27\n27 0 2 0 0 0 4 0 0\n"
                                     "27\n27 0 1 0 6 0 4 6 0\n0 0\n")
                                     .surface;
    // The first curve at a quarter of its range 0..2 is (1, 0, 0) and the second at a quarter of
    // 0..1 is (1, 6, 0); halfway between them lies (1, 3, 0).
    EXPECT_TRUE(near(evregl(surface, 0.25, 0.5), {1, 3, 0}));
}

TEST_F(TextForm, RefusesADamagedText) {
    const std::string ruled = "13\n13 0 0 1 0 1 11 -22 0 0\n";
    const std::string form = text_of(read_store_surface(turned(arc)));
    // Keeps the text up to the line that announces the arc, newline included, so that each case
    // can put its own continuation there.
    const std::string head = form.substr(0, form.find("\n 14\n") + 1);
    // A negative number announces a curve given by poles. The smallest int has no positive
    // counterpart in an int, so it must be refused before its sign is changed. The last case is an
    // undamaged form that lacks only its trim record.
    const std::pair<std::string, const char*> cases[] = {
        {"12\n", "Unknown surface type: 12"},
        {head + "27\n", "Curve type - expected 27 read 14"},
        {head + "14\n27 0 1 1 0 0 0 9\n", "Expected type 14, read 27"},
        {head + "14\n14 0 1 1 0 0 0 9\n41\n", "Reading arc - expected 40 got 41"},
        {ruled + "27\n27 0 1 0 0 0 1 1 1\n-22\n", "Unknown curve type: 22"},
        {ruled + "15\n15 0 1 1e9\n", "a composite curve that the store can hold"},
        {ruled + "15\n15 0 1 1 5 11 1\n11\n", "an arc or a segment"},
        {ruled + "-2147483648\n", "Curve type"},
        {form, "the first and the last trim record"},
    };
    for (const auto& [text, message] : cases) {
        const std::string& input = text;
        EXPECT_THAT(stop_message([&] { loaded_from(input); }), HasSubstr(message));
    }
}

TEST_F(TextForm, TrimRecordsRunOnFromSurfaceToSurface) {
    TextWriter text = TextWriter::create("revreg.res").value();
    TrimPointFile written = TrimPointFile::ouvrst("$TMP/revreg.rst").value();
    written.ecrest(text, Polyline3{{999999, 999999, 0}, {0.25, -1.5, 0}});
    written.ecrest(text, Polyline3{{1, 2, 0}});
    written.ecrest(text, {});
    written.ecrest(text, Polyline3{{3, 4, 0}, {5, 6, 0}});
    written.close();
    text.close();
    EXPECT_EQ(read_file("revreg.res"), " 1 2\n 0 0\n 0 0\n 4 5\n");
    // A record is 33 bytes, two fields of 16 and one more, so record n starts at byte 33 * (n - 1)
    // and this is the second.
    EXPECT_EQ(read_file(scratch.tmp("revreg.rst")).substr(33, 33),
              "        0.250000       -1.500000 ");

    TrimPointFile read = TrimPointFile::ouvrst("$TMP/revreg.rst").value();
    EXPECT_EQ(read.chrest(EntityType::RevolutionSurface, 1), Vec2(999999, 999999));
    // Records count from 1 and the type is checked as well as the number. Five is the last one
    // written, so 6 must fail on reading just as 0 fails on writing.
    EXPECT_EQ(read.chrest(EntityType::RuledSurface, 5), Vec2(5, 6));
    EXPECT_THAT(stop_message([&] { (void)read.chrest(EntityType::RuledSurface, 6); }),
                HasSubstr("Read error, idx=6"));
    EXPECT_THAT(stop_message([&] { (void)read.chrest(EntityType::NurbsEntity, 1); }),
                HasSubstr("Unknown surface type: 9"));
    EXPECT_THAT(stop_message([&] { read.ecrsdt(0, {}); }), HasSubstr("Write error, rec=0"));
    EXPECT_FALSE(TrimPointFile::ouvrst("$TMP/no/such/folder"));
}

}  // namespace
}  // namespace fravel::surface
