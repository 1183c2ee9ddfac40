/*
 * Checks wildcard matching, directory listing and creation, and the display of reals. The matcher
 * is compared with plain_match, a slow recursion short enough to check by eye, over words from
 * all_words; a table then covers letter case and UTF-8. The directory tests work in a kit::Scratch
 * folder, mostly through relative names, so what they write there is what the listings find. The
 * refused creation runs in a forked process, because it may change its user.
 */
#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>

#include <gtest/gtest.h>

#include "foundation/system/dirfuns.hpp"
#include "foundation/system/osfuncs.hpp"
#include "platform/io/stop.hpp"
#include "platform/os/filesystem.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::foundation {
namespace {

using Names = std::vector<std::string>;

// A star either stands for nothing and is dropped, or takes one byte of the name and stays. Trying
// both at each star makes the cost grow steeply, so this suits only short words. Case is not
// folded.
bool plain_match(std::string_view pattern, std::string_view name) {
    if (pattern.empty()) return name.empty();
    if (pattern[0] == '*') {
        return plain_match(pattern.substr(1), name) ||
               (!name.empty() && plain_match(pattern, name.substr(1)));
    }
    return !name.empty() && (pattern[0] == '?' || pattern[0] == name[0]) &&
           plain_match(pattern.substr(1), name.substr(1));
}

Names all_words(std::string_view letters, std::size_t longest) {
    Names words{""};
    // The list is its own queue: words are added in order of length, and the loop stops at the
    // first one of full length, when all shorter ones have been extended. With "ab" and 2 it
    // yields "", a, b, aa, ab, ba, bb. With no letters the index would run past the end.
    for (std::size_t i = 0; words[i].size() < longest; ++i) {
        for (const char letter : letters) words.push_back(words[i] + letter);
    }
    return words;
}

TEST(Wildcards, AgreeWithThePlainRecursion) {
    const Names names = all_words("ab*", 4);
    for (const std::string& pattern : all_words("ab*?", 5)) {
        for (const std::string& name : names) {
            ASSERT_EQ(dir_match(pattern, name, LetterCase::significant), plain_match(pattern, name))
                << pattern << " on " << name;
        }
    }
    EXPECT_TRUE(dir_match("*.RES", "x.res", LetterCase::ignored));
    EXPECT_FALSE(dir_match("*.RES", "x.res", LetterCase::significant));
    // Ten stars against 250 letters with no b: trying each split, as plain_match does, would not
    // end in useful time.
    EXPECT_FALSE(dir_match("*a*a*a*a*a*a*a*a*a*a*b", std::string(250, 'a'), LetterCase::ignored));
}

TEST(Wildcards, IgnoringCaseLettersFoldAsInNamesAndAQuestionMarkIsOneCharacter) {
    struct Case {
        const char* pattern;
        const char* name;
        // Expected under LetterCase::ignored; exact is the answer under LetterCase::significant.
        bool ignoring_case;
        bool exact;
    };
    // A byte that begins no character of UTF-8 is one of its own: a lone lead byte, a lead byte
    // before no continuation, an overlong form, a surrogate and bytes of another code page.
    const Case cases[] = {
        {"PI\u00c8CE.*", "pi\u00e8ce.stl", true, false},
        {"pi?ce.stl", "pi\u00e8ce.stl", true, true},
        {"pi??ce.stl", "pi\u00e8ce.stl", false, false},
        {"*\u00c8*\u00c8X", "\u00e8\u00e8\u00e8x\u00e8\u00e8x", true, false},
        {"*\u00e8\u00e8x", "\u00e8\u00e8\u00e8x", true, true},
        {"*?", "\u00e8", true, true},
        {"*??", "\u00e8", false, false},
        {"?", "\U0001f600", true, true},
        {"\u0152UVRE \uff21 \u023a", "\u0153uvre \uff41 \u2c65", true, false},
        {"E\u0301", "e\u0301", true, false},
        {"\u00e9", "e\u0301", false, false},
        {"STRASSE", "stra\u00dfe", false, false},
        {"I", "\u0131", false, false},
        {"K", "\u212a", false, false},
        {"?", "\xc3", true, true},
        {"??", "\xc3(", true, true},
        {"??", "\xc0\x80", true, true},
        {"???", "\xed\xa0\x80", true, true},
        {"?", "\xed\xa0\x80", false, false},
        {"\xc9T\xc9", "\xc9t\xc9", true, false},
        {"\xc9", "\xe9", false, false},
        {"*\xc3", "\u00e8\xc3", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dir_match(c.pattern, c.name, LetterCase::ignored), c.ignoring_case)
            << c.pattern << " on " << c.name;
        EXPECT_EQ(dir_match(c.pattern, c.name, LetterCase::significant), c.exact)
            << c.pattern << " on " << c.name;
    }
}

TEST(Directories, APatternFindsTheNamesThatAnOpenFinds) {
    const kit::Scratch scratch;
    kit::write_file("pi\u00e8ce.stl", "");
    EXPECT_TRUE(platform::file_exists("PI\u00c8CE.STL"));
    EXPECT_TRUE(dir_exists("PI\u00c8CE.*"));
    EXPECT_EQ(dir_list("PI\u00c8CE.*").names, Names{"pi\u00e8ce.stl"});
    EXPECT_EQ(dir_list("./PI?CE.STL").names, Names{"pi\u00e8ce.stl"});
    // The accented letter is two bytes but one character, so two question marks ask for one too
    // many.
    EXPECT_FALSE(dir_exists("pi??ce.stl"));
}

TEST(Directories, ListingsAreSortedAndBlindToCase) {
    const kit::Scratch scratch("my zone");
    for (const char* name : {"b.par", "A.PAR", "c.res", "sub/d.par"}) {
        kit::write_file(scratch.zone(name), "");
    }
    // Leading blanks of the pattern are dropped, and the names come back as spelled on disk.
    EXPECT_EQ(dir_list("  *.par").names, (Names{"A.PAR", "b.par"}));
    EXPECT_EQ(dir_list("./?.res").names, Names{"c.res"});
    EXPECT_EQ(dir_list("sub\\*").names, (Names{kit::inside("sub", "."), kit::inside("sub", ".."),
                                               kit::inside("sub", "d.par")}));
    EXPECT_EQ(dir_list(scratch.zone("B.*")).names, Names{scratch.zone("b.par")});
#ifndef _WIN32
    EXPECT_EQ(dir_list("/tm?").names, Names{"/tmp"});
#endif

    // The patterns mix names that exist with names that do not; both functions must agree on each.
    for (const char* pattern : {"a.par", "sub", "sub\\D.par", "*.res", "sub/", "", "no/*", "e"}) {
        EXPECT_EQ(dir_exists(pattern), !dir_list(pattern).names.empty()) << pattern;
    }
    EXPECT_EQ(dir_cwd_name(), "my zone");
}

TEST(Directories, CreationSucceedsOnlyWhenTheDirectoryIsThere) {
    const kit::Scratch scratch;
    kit::write_file(scratch.zone("file"), "");
    ASSERT_EQ(dir_mkdir("A"), WF_OK);

    // The doubled slash, the backslash and the trailing slash are all taken as separators.
    EXPECT_EQ(dir_mkdir_p(scratch.zone("a//b c\\d/")), WF_OK);
    EXPECT_TRUE(kit::exists(scratch.zone("a/b c/d")));
    EXPECT_EQ(dir_mkdir_p("a/b c"), WF_OK);
    for (const char* path : {"file", "./file/x", "missing/x", ""}) {
        EXPECT_EQ(dir_mkdir_p(path), WF_ERROR) << path;
    }
    EXPECT_FALSE(dir_is_dir("file"));

#ifndef _WIN32
    // A creation refused for want of access counts as done, but the directory is not there. A
    // Windows counterpart would need a folder that denies its user, which Wine cannot make.
    ASSERT_EQ(dir_mkdir("locked"), WF_OK);
    std::filesystem::permissions("locked", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    const kit::Outcome denied = scratch.run_forked([] {
        constexpr uid_t nobody = 65534;
        // Root is not held back by permission bits, so a root run becomes an ordinary user first.
        // In the child this leaves the test process as it was.
        if (geteuid() == 0 && setuid(nobody) != 0) throw platform::Stop{1};
        const bool refused = dir_mkdir_raw("locked/x") == WF_OK && !dir_is_dir("locked/x");
        throw platform::Stop{refused && dir_mkdir_p("locked/x/y") == WF_ERROR ? 0 : 2};
    });
    EXPECT_EQ(denied.exit_code, 0);
#endif
}

TEST(ShownReals, ReadBackAsShown) {
    const ShownReal rounded = os_format_real(3.14159F, 2, 8);
    EXPECT_EQ(rounded.text, "   3.14 ");
    EXPECT_EQ(rounded.value, 3.14F);
    // The text outgrows a width of 4 rather than lose digits, and zero decimals still leave the
    // point.
    EXPECT_EQ(os_format_real(-12345.6F, 0, 4).text, "-12346. ");
}

}  // namespace
}  // namespace fravel::foundation
