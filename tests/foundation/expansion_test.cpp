/*
 * Checks how references in a text are replaced and how the resulting names lead to files.
 * expchaine and its path forms replace '$' and '?' references, ff_resolve looks along the
 * directories of a list, and crenom_path and crenom_parse turn toolpath numbers into file names
 * and back. The forms ending in _f fill a field of fixed length, padded with blanks. Tests set
 * process variables and compare text and code together; relative names count from the zone.
 */
#include <gtest/gtest.h>

#include "foundation/names/crenom.hpp"
#include "foundation/names/forfile.hpp"
#include "foundation/names/search.hpp"
#include "foundation/system/dirfuns.hpp"
#include "platform/os/filesystem.hpp"
#include "tests/foundation/reports.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::foundation {
namespace {

using kit::set_variable;
using namespace std::string_literals;
using Texts = std::vector<std::string>;

class Names : public testing::Test {
protected:
    static void expect(const Expansion& result, const std::string& text, WfError code = WF_OK) {
        EXPECT_EQ(result.text, text);
        EXPECT_EQ(result.code, code) << text;
    }

    // The name holds a blank and a comma, which also part the items of a list, so paths in the
    // zone test the splitting too.
    kit::Scratch scratch{"my zone, rev 2"};
    Reports reports;
};

TEST_F(Names, ReferencesAreReplacedWithinTheRoom) {
    set_variable("A", "alpha");
    set_variable("A B", "spaced");
    set_variable("NESTED", "<${A}$$>  ");
    set_variable("SHORT", "$(A)");
    set_variable("LPATH", std::string("one") + platform::search_list_separator + "$A");
    const struct {
        std::string text;
        // Room for the text and one place more: nine characters fit in 10, ten do not.
        std::size_t size;
        std::string expanded;
        WfError code = WF_OK;
    } cases[] = {
        {"$$A ??L  ", 99, "$A ?L"},
        {"$(A)x${A B}$A.x$A$A,", 99, "alphaxspacedalpha.xalphaalpha,"},
        {"$NESTED/?L/?{L}", 99, "<alpha$>/one;alpha/one;alpha"},
        {"$NONE/$SHORT", 99, "Undefined_NONE/alpha", WF_UNDEFVAR},
        {"$A/$(A", 99, "$A/$(A", WF_SYNTAX},
        {"123456789", 10, "123456789"},
        {"1234567890", 10, "1234567890", WF_TOOSMALL},
        {"12345$$", 6, "12345$$", WF_TOOSMALL},
        {"$A", 6, "alpha"},
        {"$SHORT", 6, "$SHORT", WF_TOOSMALL},
        {"$SHORT", 7, "alpha"},
    };
    // In a room of 6, $A becomes the five letters of alpha, but $SHORT, itself six characters,
    // needs 7 for the same result. When room or syntax fails, the text comes back as given.
    for (const auto& c : cases) expect(expchaine(c.text, c.size), c.expanded, c.code);

    // The '$' in FRVNULL marks where the undefined name goes.
    set_variable("FRVNULL", "NUL_$");
    reports.warnings.clear();
    expect(expchaine("$X ?Y"), "NUL_X NUL_Y", WF_UNDEFVAR);
    EXPECT_EQ(reports.warnings, (Texts{"Undefined variable : '$X'", "Undefined path : '?Y'"}));
}

TEST_F(Names, RunawayDefinitionsEnd) {
    set_variable("LOOP", "$LOOP");
    set_variable("V0", "");
    for (int i = 1; i <= 60; ++i) {
        const std::string below = "$V" + std::to_string(i - 1);
        // Each level doubles the one below, so V60 asks for the empty V0 2^60 times; the text
        // never grows, so its length alone cannot end the expansion.
        set_variable("V" + std::to_string(i), below + below);
    }
    // The replacement for an undefined name now holds an undefined name itself.
    set_variable("FRVNULL", "$.$NONE");
    for (const std::string text : {"$LOOP", "$V60", "$NONE"}) {
        expect(expchaine(text, list_size), text, WF_TOOSMALL);
    }
    // Eight doublings make 256 references, still within the limit.
    expect(expchaine("x$V8"), "x");
}

TEST_F(Names, PathsTakeTheHostsSeparatorAndFieldsAreNeverCut) {
    expect(expchaine_path("./a//b/./c\\\\d/././e/./\\./."), kit::host_separators("./a/b/c/d/e/."));
    // expchaine would accept five characters in a room of 6; this form does not.
    expect(expchaine_path_c("12345", 6), "12345", WF_TOOLONG);

    std::string field(8, '*');
    // A copy that does not fit leaves the field as it was, whereas ff_resolve_f below blanks it.
    EXPECT_EQ(expchaine_copy_f("123456789", field), WF_TOOSMALL);
    EXPECT_EQ(field, "********");
    EXPECT_EQ(expchaine_path_f("a\\$FRVLANG", std::span(field.assign(10, '*'))), WF_OK);
    EXPECT_EQ(field, kit::host_separators("a/eng     "));
    EXPECT_EQ(ff_resolve_f("$FRVZONE", field), WF_TOOSMALL);
    EXPECT_EQ(field, std::string(10, ' '));
}

TEST_F(Names, TwoSeparatorsOpenAShareOnWindowsAndFoldElsewhere) {
#ifdef _WIN32
    const std::string pair = "\\\\";
#else
    const std::string pair = "/";
#endif
    set_variable("SHARE", "\\\\server\\share\\");
    const std::pair<const char*, std::string> cases[] = {
        {"$SHARE/zone//a/./b", pair + "server/share/zone/a/b"},
        {"///server//share", pair + "server/share"},
        {"\\\\??\\C:\\x", pair + "?/C:/x"},
        {"a//b", "a/b"},
        {"/./a", "/a"},
    };
    for (const auto& [text, normal] : cases)
        expect(expchaine_path(text), kit::host_separators(normal));
    EXPECT_EQ(dir_normalize("\\\\server//share\\\\x"),
              kit::host_separators(pair + "server/share/x"));
    EXPECT_EQ(dir_normalize("a//b"), kit::host_separators("a/b"));
#ifdef _WIN32
    // Right after the opening pair a full stop is kept, not folded.
    expect(expchaine_path("//./pipe/x"), "\\\\.\\pipe\\x");
    // Each directory of a list is a name of its own, the first or not.
    kit::write_file(scratch.zone("d/x"), "");
    set_variable("LPATH", "missing;\"\\\\??\\" + scratch.zone("d") + '"');
    expect(ff_resolve("?L/x"), "\\\\?\\" + kit::host_separators(scratch.zone("d/x")));
#endif
}

TEST_F(Names, TheFirstDirectoryThatHoldsTheFileWins) {
    for (const char* name : {"d2/x.eng", "d3/x.eng", "d3/sub/y", "a,b/z"}) {
        kit::write_file(scratch.zone(name), "");
    }
    set_variable("LPATH", "d1/ ,d2;d3");
    reports.traces.clear();
    // The search ends at d2, so the trace has no line for d3.
    expect(ff_resolve("?L/x.eng"), kit::host_separators("d2/x.eng"));
    EXPECT_EQ(reports.traces, (Texts{"  - L = 'd1/ ,d2;d3' from environment 'LPATH'",
                                     kit::host_separators("SEARCHING for 'x.eng' in 'd1/ ,d2;d3'"),
                                     kit::host_separators("  -'d1/x.eng' -> Not found"),
                                     kit::host_separators("  -'d2/x.eng' -> Exists")}));
    // The file is x.eng: the capital does not prevent the match, and the answer keeps it.
    expect(ff_resolve_f("?L\\X.$FRVLANG   "), kit::host_separators("d2/X.eng"));
    expect(ff_resolve("?L/sub/y"), kit::host_separators("d3/sub/y"));
    expect(ff_resolve("?L/new"), kit::host_separators("d1/new"), WF_NOFILE);
    // The path d2/x.eng has eight characters; without room for it the bare name is returned.
    expect(ff_resolve("?L/x.eng", 7), "x.eng", WF_TOOSMALL);
    expect(ff_resolve("?NONE/x.eng"), "x.eng", WF_UNDEFVAR);
    expect(ff_search(" ", "x"), "x", WF_NOFILE);

    expect(ff_resolve("a,b/z"), kit::host_separators("a,b/z"));
    // A list reference after the start of a name cannot be resolved.
    expect(ff_resolve("d2/?L"), "", WF_UNRESOLVED);
    expect(ff_resolve("$NONE/x"), kit::host_separators("Undefined_NONE/x"), WF_UNDEFVAR);
    // For the same undefined variable the field form answers that there is no file.
    expect(ff_resolve_f("$NONE/x"), kit::host_separators("Undefined_NONE/x"), WF_NOFILE);
    EXPECT_EQ(ff_exists("$FRVZONE/a,b/Z"), WF_OK);
    EXPECT_EQ(ff_exists("$FRVZONE/z"), WF_NOFILE);
}

TEST_F(Names, AFullStopFoldsAlsoWhereADirectoryOfAListMeetsTheName) {
    kit::write_file(scratch.zone("cfg/y.cfg"), "");
    const struct {
        std::string list;
        std::string name;
        std::string found;
        WfError code = WF_OK;
    } cases[] = {
        {"cfg", "?L/./y.cfg", "cfg/y.cfg"},
        {"cfg", "?L\\.\\y.cfg", "cfg/y.cfg"},
        {"cfg/.", "?L/y.cfg", "cfg/y.cfg"},
        {"cfg\\.", "?L\\y.cfg", "cfg/y.cfg"},
        {"cfg/./.", "?L/././y.cfg", "cfg/y.cfg"},
        {"./cfg/.", "?L/./y.cfg", "./cfg/y.cfg"},
        {".", "?L/./cfg/./y.cfg", "./cfg/y.cfg"},
        {"missing/. cfg", "?L/./y.cfg", "cfg/y.cfg"},
        {"missing/.", "?L/./new.cfg", "missing/new.cfg", WF_NOFILE},
        {"cfg/..", "?L/./cfg/y.cfg", "cfg/../cfg/y.cfg"},
    };
    // Both forms must agree. A full stop folds where list and name meet, but an opening './'
    // stays, and so does '..', as in cfg/../cfg/y.cfg.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list + " " + c.name);
        set_variable("LPATH", c.list);
        expect(ff_resolve(c.name), kit::host_separators(c.found), c.code);
        expect(ff_resolve_f(c.name), kit::host_separators(c.found), c.code);
    }
}

TEST_F(Names, ALongListHidesNoFile) {
    kit::write_file(scratch.zone("last/tool"), "");
    // This first directory alone is longer than the room of 128 below, which bounds the answer and
    // not the list.
    std::string path = '/' + std::string(200, 'x');
    const char separator = platform::search_list_separator;
    // The s suffix matters: a char added to a plain literal would move a pointer instead of
    // joining texts.
    for (int i = 0; i < 1000; ++i) path += separator + "/missing/"s + std::to_string(i);
    set_variable("PATH", path + separator + "last");
    // A '?' without a name searches PATH.
    expect(ff_resolve("?/tool", 128), kit::host_separators("last/tool"));
}

TEST_F(Names, BlanksAndCommasInADirectoryDoNotSplitAList) {
    kit::write_file(scratch.zone("site files/x"), "");
    set_variable("BOTH", "$FRVZONE/missing,$FRVZONE $FRVZONE/site files");
    set_variable("LPATH", "$BOTH plain words");
    // The zone's own blank and comma split nothing, even ahead of the absent 'missing'. 'site
    // files' is a folder and stays whole; 'plain words' is none and becomes two items.
    EXPECT_EQ(list_items(expchaine("?L").text),
              (Texts{scratch.zone() + "/missing", scratch.zone(), scratch.zone() + "/site files",
                     "plain", "words"}));
    expect(ff_resolve("?L/x"), scratch.zone("site files/x"));
    expect(ff_resolve("?L/new"), scratch.zone("missing/new"), WF_NOFILE);
}

TEST_F(Names, DoubleQuotesEncloseADirectoryWhereTheHostsOwnListsDo) {
    // As Windows reads its PATH, where no name holds a double quote; elsewhere a name may.
    const struct {
        std::string list;
        Texts on_windows;
        Texts elsewhere;
    } cases[] = {
        {R"("C:\bat dir";C:\x)",
         {R"(C:\bat dir)", R"(C:\x)"},
         {R"("C:\bat)", R"(dir")", R"(C:\x)"}},
        {R"(a"b;c, d"e "" f)", {"ab;c, de", "f"}, {R"(a"b)", "c", R"(d"e)", R"("")", "f"}},
        {R"("a b;c)", {R"("a)", "b", "c"}, {R"("a)", "b", "c"}},
    };
    // Where quotes count, they vanish and what they enclose stays together, so the second list
    // starts with the one name 'ab;c, de'. An empty pair gives no item, and a quote without a
    // partner is an ordinary character.
    for (const auto& c : cases) {
#ifdef _WIN32
        EXPECT_EQ(list_items(c.list), c.on_windows) << c.list;
#else
        EXPECT_EQ(list_items(c.list), c.elsewhere) << c.list;
#endif
    }
}

TEST_F(Names, AFolderReadAcrossABlankNeverEndsInABlankOrAFullStop) {
    // Rooted without a drive, where one host would drop the blank or the full stop at the end of
    // a name and find the folder.
    const std::string zone = scratch.zone();
    // Cuts off a drive such as C: and leaves a path that starts with a separator whole.
    const std::string rooted = zone.substr(zone.find_first_of("/\\"));
    kit::write_file(scratch.zone("cfg/only"), "");
    kit::write_file(scratch.zone("a b/only"), "");
    kit::write_file(scratch.zone("tmp/both"), "");
    set_variable("LPATH", rooted + "/cfg " + rooted + "/tmp");
    expect(ff_resolve("?L/both"), kit::host_separators(rooted + "/tmp/both"));
    // The folder is 'a b', but the text here reads 'a b.', so it splits at the blank; without the
    // full stop it stays whole.
    EXPECT_EQ(list_items(expchaine(rooted + "/a b.," + rooted + "/tmp").text),
              (Texts{rooted + "/a", "b.", rooted + "/tmp"}));
    EXPECT_EQ(list_items(expchaine(rooted + "/a b," + rooted + "/tmp").text),
              (Texts{rooted + "/a b", rooted + "/tmp"}));
}

TEST_F(Names, AListingClosesItselfAfterItsLastName) {
    for (const char* name : {"a.par", "long.par", "z.par"}) kit::write_file(scratch.zone(name), "");
    EXPECT_EQ(ff_dir_open("$NONE/*").error(), WF_UNDEFVAR);
    EXPECT_EQ(ff_dir_count(*ff_dir_open("$FRVZONE/*.par")).value_or(0), 3);

    DirHandle listing = *ff_dir_open("*.par");
    const std::pair<WfError, const char*> steps[] = {
        {WF_OK, "a.par "}, {WF_TOOSMALL, "      "}, {WF_OK, "z.par "}, {WF_NOTOPEN, "      "}};
    std::string field(6, '*');
    // The field has six places. long.par needs eight, so its step blanks the field and the listing
    // moves on; the fourth step finds it closed.
    for (const auto& [code, name] : steps) {
        EXPECT_EQ(ff_dir_next(listing, field), code);
        EXPECT_EQ(field, name);
    }
    EXPECT_EQ(ff_dir_close(listing), WF_NOTOPEN);
}

TEST_F(Names, ToolFilesCarryTheirToolpath) {
    // The number is split by 10000: 123456 gives 3456 and then 12. Toolpath 0 lies in the
    // temporary directory, not in the zone.
    const std::pair<int, const char*> files[] = {{0, "outil.par"},
                                                 {9999, "outil9999.par"},
                                                 {10000, "outil0.1.par"},
                                                 {123456, "outil3456.12.par"}};
    for (const auto& [toolpath, file] : files) {
        const std::string path = crenom_path(toolpath, ".par");
        EXPECT_EQ(path, toolpath == 0 ? scratch.tmp(file) : scratch.zone(file));
        EXPECT_EQ(crenom_parse(path), toolpath);
    }
    // The part after the full stop counts 10000 each: 3 * 10000 + 12.
    EXPECT_EQ(crenom_parse("12.3"), 30012);
    EXPECT_EQ(crenom_parse("outil1_outil2.res"), 2);
    // A number in the directory part does not count, and one beyond the range of an int, such as
    // 999999999 * 10000 + 1, gives 0.
    for (const char* name : {"", "outil5\\x.par", "outil99999999999", "outil1.999999999"}) {
        EXPECT_EQ(crenom_parse(name), 0) << name;
    }
}

}  // namespace
}  // namespace fravel::foundation
