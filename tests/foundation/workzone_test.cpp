/*
 * Tests the zone and journal record files against byte images built by Images, and the in-memory
 * copies of them against the files. The WorkZone fixture gives each test its own scratch folder
 * and gathers warnings; append_su and su_texts write and read back the SU texts that many tests
 * use as content. Tests that kill a writer, limit the file size or end the process do so in child
 * processes and then examine the files left behind. Player drives random moves, and live_records
 * takes the snapshots by which a file and a copy are compared.
 */
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/diagnostics/frverr.hpp"
#include "foundation/workzone/journal.hpp"
#include "foundation/workzone/zone.hpp"
#include "platform/io/stop.hpp"
#include "platform/os/clock.hpp"
#include "tests/foundation/record_images.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::foundation {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr int su = code_of(ZoneKind::SU);

std::string text_record(const Images& images, const std::string& state_and_kind, std::string text,
                        std::size_t room = 80) {
    // An empty text is recorded with length 1, its single character being the filler. The cast
    // keeps the low byte, so lengths above 127 still fit the one-byte field.
    const auto length = static_cast<char>(std::max<std::size_t>(text.size(), 1));
    text.resize(room, '\1');
    return images.record("001C 002C 001S ", state_and_kind + length + text);
}

std::vector<std::string> su_texts() {
    std::vector<std::string> texts;
    // A get searches after the record number it is given, so passing back the number just found
    // walks the file. The walk must end in WF_NOTFOUND; a read error would otherwise look like a
    // short list.
    Result<TextRecord> entry = zone_get_su(from_start);
    for (; entry; entry = zone_get_su(entry->number)) texts.push_back(entry->value);
    EXPECT_EQ(entry.error(), WF_NOTFOUND);
    return texts;
}

void append_su(const std::vector<std::string>& texts) {
    // A failed assertion returns from this helper only; the calling test goes on.
    for (const std::string& text : texts) ASSERT_TRUE(zone_put_su(append_record, text));
}

class WorkZone : public testing::Test {
protected:
    WorkZone() {
        // The handler captures this. The members are already built when the constructor's body
        // runs, so a warning has a string to go to.
        err_set_handlers({.warning = [this](std::string_view text) { warnings += text; }});
    }

    kit::Scratch scratch{"zone, with blanks"};
    std::string warnings;
};

TEST_F(WorkZone, ZoneFileMatchesItsImageInBothOrders) {
    for (const Images images : {Images{.big_endian = false}, Images{.big_endian = true}}) {
        // Replaces the first round's file with an empty one in the other byte order; the puts that
        // follow must keep to that order instead of the machine's own.
        if (images.big_endian) kit::write_file("zone.inf", images.sequential({}));
        // Room goes in steps of 80 and must exceed the text: 80 letters take 160, as the image
        // below shows.
        append_su({"gone", "", std::string(80, 'l')});
        EXPECT_EQ(*zone_put_ec(append_record, 2.5), 4);
        EXPECT_EQ(*zone_put_cn(append_record, 7), 5);
        EXPECT_EQ(*zone_put_cb(append_record, {8, 9}), 6);
        EXPECT_EQ(*zone_put_code_f(append_record, 231, "gap "), 7);
        // Deleting only changes the state byte from blank to X. The text "gone" stays in the file
        // and the later records keep their numbers.
        EXPECT_EQ(zone_del_su(1), WF_OK);

        EXPECT_EQ(
            kit::read_file("zone.inf"),
            images.sequential({text_record(images, "XSU", "gone"), text_record(images, " SU", ""),
                               text_record(images, " SU", std::string(80, 'l'), 160),
                               images.record("001C 002C 001R ", " EC" + images.numbers(2.5F)),
                               images.record("001C 002C 001I ", " CN" + images.numbers(7)),
                               images.record("001C 002C 002I ", " CB" + images.numbers(8, 9)),
                               text_record(images, " 31", "gap ")}));
        EXPECT_THAT(su_texts(), ElementsAre("", std::string(80, 'l')));
        EXPECT_EQ(zone_get_ec(from_start)->value, 2.5);
        EXPECT_EQ(zone_get_cb(from_start)->value, (IntegerPair{8, 9}));
        EXPECT_EQ(zone_get_code(from_start, 105)->value, kit::bytes_of(7));
        // The 160 characters of room plus the length byte.
        EXPECT_EQ(*zone_record_size(3), 161);
        EXPECT_FALSE(kit::exists("zone.lck"));
    }
}

TEST_F(WorkZone, JournalMatchesItsImageInBothOrders) {
    const JournalPoint point{.x = 1, .y = 2, .z_max = 3, .z_min = 4, .type = 5};
    for (const Images images : {Images{.big_endian = false}, Images{.big_endian = true}}) {
        // Toolpath 30012 is kept in outil12.3.inf.
        if (images.big_endian) kit::write_file("outil12.3.inf", images.sequential({}));
        EXPECT_EQ(*jrn_put_pp(30012, append_record, point), 1);
        // Nothing has been deleted yet, so a put that may reuse a record appends one.
        EXPECT_EQ(*jrn_put_co(30012, reuse_record, {6, 7}), 2);
        EXPECT_EQ(*jrn_put_code(30012, reuse_record, 6, "done"), 3);
        EXPECT_EQ(*jrn_put_er(30012, append_record, "late"), 4);
        // Records after the third are marked X, not cut off: "late" is still in the image.
        EXPECT_EQ(jrn_truncate(30012, 3), WF_OK);

        EXPECT_EQ(
            kit::read_file("outil12.3.inf"),
            images.sequential(
                {images.record("003C 001I 004R ", " PP" + images.numbers(5, 1.F, 2.F, 3.F, 4.F)),
                 images.record("001C 002C 002I ", " CO" + images.numbers(6, 7)),
                 text_record(images, " 06", "done"), text_record(images, "XER", "late")}));
        EXPECT_EQ(jrn_get_pp(30012, from_start)->value, point);
        // The file stores the type before the four reals, whereas the value handed out by code has
        // it after them.
        EXPECT_EQ(jrn_get_code(30012, from_start, 101)->value,
                  kit::bytes_of(1.F, 2.F, 3.F, 4.F, 5));
    }
}

TEST_F(WorkZone, ReadingLeavesNoFileBehind) {
    EXPECT_EQ(zone_get_su(from_start).error(), WF_NOTFOUND);
    // With no file there is nothing to delete from, which is an error here, while a search just
    // finds nothing.
    EXPECT_EQ(zone_del_su(every_record), WF_READERR);
    EXPECT_EQ(jrn_next_code(3, from_start, 6).error(), WF_NOTFOUND);
    for (const char* const name : {"zone.inf", "zone.lck", "outil3.inf", "outil3.lck"}) {
        EXPECT_FALSE(kit::exists(name)) << name;
    }
}

TEST_F(WorkZone, PutRewritesOrReusesWhatHasRoom) {
    append_su({"a", std::string(100, 'b'), "c", "d"});
    // Record 1 has room for 80 characters and one must stay spare: 79 fit and 80 do not. A rewrite
    // never enlarges a record.
    EXPECT_EQ(*zone_put_su(1, std::string(79, 'A')), 1);
    EXPECT_EQ(zone_put_su(1, std::string(80, 'A')).error(), WF_TOOSMALL);
    EXPECT_EQ(zone_put_su(5, "beyond").error(), WF_READERR);
    // 239 characters is the longest text; the put of that length further down succeeds.
    EXPECT_EQ(zone_put_su(append_record, std::string(240, 'e')).error(), WF_TOOLONG);
    EXPECT_EQ(zone_put_code(append_record, 106, "123").error(), WF_TOOSMALL);
    EXPECT_EQ(zone_put_int(ZoneKind::EC, append_record, 1).error(), WF_BADTYPE);

    ASSERT_EQ(zone_del_su(every_record), WF_OK);
    // The free records are all texts, and a number cannot take the place of one, so this goes to
    // the end as record 5.
    EXPECT_EQ(*zone_put_cn(reuse_record, 1), 5);
    // Of the free records only the second, made for 100 letters, has the 160 that 80 letters need.
    EXPECT_EQ(*zone_put_pj(reuse_record, std::string(80, 'p')), 2);
    // A negative number starts the search for a free record at that position, here passing over
    // records 1 and 3, which are free too.
    EXPECT_EQ(*zone_put_su(-4, "from the fourth on"), 4);
    // A freed text record may change its kind: this was an SU and becomes a numbered record.
    EXPECT_EQ(*zone_put_code(reuse_record, 33, "first"), 1);
    // Only record 3 is still free, and its room of 80 is too small, so the text is appended.
    EXPECT_EQ(*zone_put_su(reuse_record, std::string(239, 'e')), 6);
    EXPECT_THAT(su_texts(), ElementsAre("from the fourth on", std::string(239, 'e')));

    ASSERT_TRUE(jrn_put_co(1, append_record, {}));
    ASSERT_EQ(jrn_del_co(1, every_record), WF_OK);
    // The freed CO record does not suit a CS, but the next CO takes it again.
    EXPECT_EQ(*jrn_put_cs(1, reuse_record, {}), 2);
    EXPECT_EQ(*jrn_put_co(1, reuse_record, {}), 1);
}

TEST_F(WorkZone, ReservedRecordIsNeitherReadNorReused) {
    const Images images;
    // The state x in lower case is neither blank nor the X of a deleted record, so gets and
    // reusing puts both pass over it.
    kit::write_file("zone.inf", images.sequential({text_record(images, "xSU", "reserved")}));
    EXPECT_EQ(*zone_put_su(reuse_record, "new"), 2);
    EXPECT_THAT(su_texts(), ElementsAre("new"));
}

TEST_F(WorkZone, DeleteTouchesOnlyItsOwnKind) {
    ASSERT_TRUE(zone_put_ec(append_record, 2) && zone_put_pj(append_record, "job"));
    append_su({"a", "b"});
    // Record 1 holds a number and record 2 a text of another kind; the two refusals carry
    // different errors.
    EXPECT_EQ(zone_del_su(1), WF_SYNTAX);
    EXPECT_EQ(zone_del_su(2), WF_BADTYPE);
    EXPECT_EQ(zone_del_su(5), WF_READERR);
    // Deleting record 3 twice succeeds both times, and so does deleting every SU when one is
    // already gone.
    for (const int record : {3, 3, every_record}) EXPECT_EQ(zone_del_su(record), WF_OK);
    EXPECT_THAT(su_texts(), IsEmpty());
    EXPECT_EQ(zone_get_pj(from_start)->value, "job");
    EXPECT_EQ(zone_get_pj(5).error(), WF_READERR);
    EXPECT_EQ(zone_get_pj(-1).error(), WF_NOTFOUND);

    // With whole_file the kind no longer matters: the live PJ record goes and the file itself is
    // removed.
    EXPECT_EQ(zone_del_code(every_record, whole_file), WF_OK);
    EXPECT_FALSE(kit::exists("zone.inf"));
}

TEST_F(WorkZone, CodesNameNumberedRecordsByTheirLastDigits) {
    ASSERT_TRUE(zone_put_code(append_record, 100, "zero") &&
                zone_put_code(append_record, 31, "gap"));
    EXPECT_EQ(zone_get_code(from_start, 113)->value, "gap");
    EXPECT_EQ(zone_get_code(from_start, 0)->value, "zero");
    EXPECT_EQ(zone_get_string(ZoneKind::numbered, from_start)->value, "zero");
    // 131 stands for 31 by its last two digits, which is the second record.
    EXPECT_EQ(*zone_next_code(from_start, 131), 2);
    EXPECT_EQ(zone_get_code(from_start, -2).error(), WF_SYNTAX);

    ASSERT_TRUE(jrn_put_code(1, append_record, 108, "eight"));
    EXPECT_EQ(jrn_get_code(1, from_start, 8)->value, "eight");
    // The search accepts 107 and stops at a numbered record, but get, put and delete refuse it as
    // a code.
    EXPECT_EQ(*jrn_next_code(1, from_start, 107), 1);
    EXPECT_EQ(jrn_get_code(1, from_start, 107).error(), WF_SYNTAX);
    EXPECT_EQ(jrn_put_code(1, append_record, 107, "").error(), WF_SYNTAX);
    EXPECT_EQ(jrn_del_code(1, every_record, 107), WF_SYNTAX);
}

TEST_F(WorkZone, FieldsAreBlankFilled) {
    append_su({"ab", "abcdef"});
    ASSERT_TRUE(zone_put_ec(append_record, 2));
    std::string field(3, '?');
    EXPECT_EQ(*zone_get_su_f(from_start, field), 1);
    EXPECT_EQ(field, "ab ");
    // A text longer than the field is cut without an error.
    EXPECT_EQ(*zone_get_su_f(1, field), 2);
    EXPECT_EQ(field, "abc");
    // A number cannot be cut: three characters are too few for it, and the field is blanked so
    // that no earlier text remains.
    EXPECT_EQ(zone_get_code_f(from_start, 106, field).error(), WF_TOOSMALL);
    EXPECT_EQ(field, "   ");
}

TEST_F(WorkZone, DirectoryIsUsedWholeOrRefusedAloud) {
    jrn_set_zone_dir("$TMP");
    append_su({"elsewhere"});
    EXPECT_TRUE(kit::exists(scratch.tmp("zone.inf")));

    jrn_set_zone_dir(std::string(140, 'd'));
    EXPECT_EQ(zone_get_su(from_start).error(), WF_BADMODE);
    // The warning gives the whole path. An overlong directory is refused, not shortened to one
    // that might exist.
    EXPECT_THAT(warnings, HasSubstr(kit::inside(std::string(140, 'd'), "zone.inf")));

    jrn_set_zone_dir("missing");
    EXPECT_EQ(jrn_put_ip(1, append_record, "text").error(), WF_NOFILE);
    jrn_reset_zone_dir();
    // Back in the scratch folder there is no zone, which shows that "elsewhere" was written only
    // to the other directory.
    EXPECT_THAT(su_texts(), IsEmpty());
}

TEST_F(WorkZone, FileThatCannotBeUpdatedIsNeverEmptied) {
    const Images images;
    const std::string sound =
        images.sequential({text_record(images, " SU", "a"), text_record(images, " SU", "b")});
    // The expected errors of a get and of an appending put; WF_OK in error() means success.
    const struct {
        std::string image;
        WfError get;
        WfError put;
    } cases[] = {
        {"JUNK" + sound.substr(4), WF_BADMAGIC, WF_BADMAGIC},
        {images.direct("001R ", "", {}), WF_BADMODE, WF_BADMODE},
        {Images{.debug = false}.sequential({"data"}), WF_BADMODE, WF_BADMODE},
        {sound.substr(0, sound.size() - 1), WF_OK, WF_BADMODE},
    };
    // The last case lacks one byte at its end: it can still be read, but a put is refused because
    // the file cannot be continued reliably. In every case the bytes stay as they were, a warning
    // names the file and no lock remains.
    for (const auto& [image, get, put] : cases) {
        kit::write_file("zone.inf", image);
        warnings.clear();
        EXPECT_EQ(zone_get_su(from_start).error(), get);
        EXPECT_EQ(zone_put_su(append_record, "c").error(), put);
        EXPECT_THAT(warnings, HasSubstr(scratch.zone("zone.inf")));
        EXPECT_EQ(kit::read_file("zone.inf"), image);
        EXPECT_FALSE(kit::exists("zone.lck"));
    }
    // Cut to 159 bytes, the file counts as holding nothing and is started anew, so the text
    // becomes record 1.
    kit::write_file("zone.inf", sound.substr(0, 159));
    EXPECT_EQ(*zone_put_su(append_record, "anew"), 1);
}

TEST_F(WorkZone, BrokenChainIsNotTakenForTheEnd) {
    const Images images;
    const std::string record = text_record(images, " SU", "a");
    // Taken as a step to the next record, 0 would stay in place, -4 would go back and 5000 would
    // land far past the end. Each must give WF_READERR and never WF_NOTFOUND, or a put would
    // append after a chain it could not follow.
    for (const std::int16_t length : {0, -4, 5000}) {
        kit::write_file("zone.inf", patched(images.sequential({record, record, record}),
                                            164 + record.size(), length));
        EXPECT_EQ(zone_get_su(1).error(), WF_READERR);
        EXPECT_EQ(zone_get_ec(from_start).error(), WF_READERR);
        EXPECT_EQ(zone_put_su(append_record, "b").error(), WF_READERR);
        EXPECT_EQ(zone_mem_enter(), WF_READERR);
        EXPECT_EQ(zone_del_su(every_record), WF_READERR);
        EXPECT_FALSE(kit::exists("zone.lck"));
    }
}

TEST_F(WorkZone, WhatLiesBeyondTheCountIsNoRecord) {
    const Images images;
    const std::string first = text_record(images, " SU", "finished");
    const std::string finished = images.sequential({first});
    const std::string longer = images.sequential({first, text_record(images, " SU", "unfinished")});
    for (std::size_t size = finished.size(); size <= longer.size(); ++size) {
        // The start comes from the file that counts one record, followed by more and more bytes of
        // a second, up to the complete record. Since the count does not include it, it is not
        // read, and the next append writes over it.
        kit::write_file("zone.inf",
                        finished + longer.substr(finished.size(), size - finished.size()));
        EXPECT_THAT(su_texts(), ElementsAre("finished"));
        append_su({"next"});
        EXPECT_THAT(su_texts(), ElementsAre("finished", "next"));
    }
}

TEST_F(WorkZone, KilledWriterLeavesEveryFinishedRecord) {
    // A replay of the test passes through every earlier round.
    const int rounds = kit::copies_are_replays() ? 20 : 40;
    for (int round = 0; round < rounds; ++round) {
        const auto kill_after_the_fifth = [&](int receipts) {
            if (receipts != 5) return false;
            // The delay grows with the round, from 0 to just under 1000 microseconds (round 10 of
            // 40 waits 250), so that the kill falls at different points of a put.
            std::this_thread::sleep_for(std::chrono::microseconds(1000 * round / rounds));
            return true;
        };
        const kit::TogetherOutcome outcome = scratch.run_together(
            [round](const kit::Together& writer) {
                // Odd rounds keep the zone open across the puts; in even rounds each put opens and
                // closes it for itself.
                if (round % 2 == 1 && zone_open() != WF_OK) return;
                for (int i = 0; zone_put_su(append_record, std::to_string(i)); ++i) writer.report();
            },
            {.bodies = 1, .kill_at_report = kill_after_the_fifth});
        // A negative exit code means the writer was killed; one that ended by itself would prove
        // nothing.
        ASSERT_LT(outcome.bodies[0].exit_code, 0);

        // The killed writer may have left its lock behind.
        kit::remove("zone.lck");
        const auto finished = static_cast<std::size_t>(outcome.reports);
        const std::vector<std::string> texts = su_texts();
        // A report follows its put, so the writer can die between the two: one record more than
        // was reported is allowed, one fewer is not.
        EXPECT_THAT(texts.size(), testing::AnyOf(finished, finished + 1));
        for (std::size_t i = 0; i < texts.size(); ++i) ASSERT_EQ(texts[i], std::to_string(i));
        kit::remove("zone.inf");
    }
}

TEST_F(WorkZone, PutOnAFullDiskFailsAndSparesTheRest) {
    append_su({"first"});
    const auto put = [] {
        const bool failed =
            zone_open() == WF_OK && zone_put_su(append_record, "second").error() == WF_WRITEERR;
        // The zone is still open here, so this also checks that the failed record is not
        // remembered in the writer's own state.
        const bool is_forgotten = zone_get_su(1).error() == WF_NOTFOUND;
        zone_cleanup();
        throw platform::Stop{failed && is_forgotten ? 0 : 1};
    };
    // The limit on file size stands in for a full disk. It applies to the child alone, and the
    // parent then reads what is left.
    EXPECT_EQ(scratch.run_forked(put, {.file_size_limit = 300}).exit_code, 0);
    EXPECT_THAT(su_texts(), ElementsAre("first"));
}

TEST_F(WorkZone, EightWritersLoseNothing) {
    constexpr int writers = 8;
    constexpr int records_each = 100;
    // Distinct for each writer and step, since i stays below 1000: writer 3 at step 7 gives 3007.
    // A lost or doubled record therefore shows in the multiset, whatever order the writers took.
    const auto text = [](int writer, int i) { return std::to_string(writer * 1000 + i); };
    std::multiset<std::string> expected;
    for (int writer = 0; writer < writers; ++writer) {
        for (int i = 0; i < records_each; ++i) expected.insert(text(writer, i));
    }
    const kit::TogetherOutcome outcome = scratch.run_together(
        [&](const kit::Together& writer) {
            for (int i = 0; i < records_each; ++i) {
                if (!zone_put_su(append_record, text(writer.index(), i))) throw platform::Stop{1};
                platform::sleep_milliseconds(2);  // Lets the others in.
            }
        },
        {.bodies = writers});
    for (const kit::Outcome& writer : outcome.bodies) EXPECT_EQ(writer.exit_code, 0);

    ASSERT_EQ(zone_open(), WF_OK);
    const std::vector<std::string> texts = su_texts();
    EXPECT_EQ(std::multiset(texts.begin(), texts.end()), expected);
    EXPECT_EQ(zone_close(), WF_OK);
}

TEST_F(WorkZone, HolderThatLostItsLockSparesWhatOthersDidSince) {
    const Images images;
    // Acts as another process that took over the lock, rewrote the zone and finished.
    const auto lose_lock_to_a_writer = [&](const std::vector<std::string>& records) {
        kit::remove("zone.lck");
        kit::write_file("zone.inf", images.sequential(records));
    };
    const std::string other = text_record(images, " SU", "other");

    ASSERT_EQ(zone_open(), WF_OK);
    lose_lock_to_a_writer({other});
    // The holder must notice the change and append to the new content; writing from what it
    // remembered would destroy "other".
    append_su({"own"});
    EXPECT_THAT(su_texts(), ElementsAre("other", "own"));

    lose_lock_to_a_writer({other, other, other});
    // Now the lock belongs to someone else. Closing must neither remove it nor write to the zone.
    kit::write_file("zone.lck", "1");
    EXPECT_EQ(zone_close(), WF_OK);
    EXPECT_EQ(kit::read_file("zone.lck"), "1");
    EXPECT_EQ(kit::read_file("zone.inf"), images.sequential({other, other, other}));
}

TEST_F(WorkZone, KeptJournalFollowsTheToolpath) {
    EXPECT_EQ(jrn_close(), WF_NOTOPEN);
    ASSERT_EQ(jrn_open(3), WF_OK);
    ASSERT_TRUE(jrn_put_ip(3, append_record, "three"));
    EXPECT_TRUE(kit::exists("outil3.lck"));

    // Only one journal is kept open: a put for another toolpath closes toolpath 3, frees its lock
    // and keeps the new one instead.
    ASSERT_TRUE(jrn_put_ip(30012, append_record, "old"));
    EXPECT_FALSE(kit::exists("outil3.lck"));
    EXPECT_EQ(jrn_delete_file(30012), WF_OK);
    // The journal stays kept after its file is deleted, so numbering starts again at 1 under the
    // same lock.
    EXPECT_EQ(*jrn_put_ip(30012, append_record, "new"), 1);
    EXPECT_TRUE(kit::exists("outil30012.lck"));

    EXPECT_EQ(jrn_close(), WF_OK);
    EXPECT_FALSE(kit::exists("outil30012.lck"));
    EXPECT_EQ(jrn_get_ip(3, from_start)->value, "three");
}

TEST_F(WorkZone, EndOfTheProcessClosesAndUnlocks) {
    scratch.run_forked([] {
        if (zone_open() == WF_OK && jrn_open(3) == WF_OK) append_su({"kept"});
        // std::exit runs the registered exit handlers, which is where the closing must happen. The
        // journal was opened but never given a record, so no file of it may remain.
        std::exit(0);
    });
    const Images images;
    EXPECT_EQ(kit::read_file("zone.inf"), images.sequential({text_record(images, " SU", "kept")}));
    for (const char* const name : {"zone.lck", "outil3.lck", "outil3.inf"}) {
        EXPECT_FALSE(kit::exists(name)) << name;
    }
}

constexpr std::array played_codes = {su, 101, 31, 105, 106, 109};

/// By record number: the code and the value.
using LiveRecords = std::map<int, std::pair<int, std::string>>;

// Walks the file, or the copy when one is in use, once for each played code. Numbers are the keys,
// so two snapshots agree only if every record also kept its place.
LiveRecords live_records() {
    LiveRecords records;
    for (const int code : played_codes) {
        for (auto entry = zone_get_code(from_start, code); entry;
             entry = zone_get_code(entry->number, code)) {
            records[entry->number] = {code, entry->value};
        }
    }
    return records;
}

/// Random puts and deletes.
class Player {
public:
    explicit Player(unsigned seed) : random_(seed) {}

    /// A move that means the same for the file and for a copy. Returns its outcome.
    int play_plain() {
        // The moves depend on what is live, so two runs from one seed stay in step only while
        // their contents agree; a difference soon shows in the outcomes too.
        const LiveRecords live = live_records();
        if (live.empty() || below(5) < 2) {
            const int code = any_code();
            // Sizes run from 0 to 239, which always fits, so the new record's number can be taken
            // without a check.
            return *zone_put_code(append_record, code, value_of_size(code, below(240)));
        }
        // The reference points into the local map, which outlives its use. The map is not empty
        // here, so below gets a positive limit.
        const auto& [number, held] = *std::next(live.begin(), below(static_cast<int>(live.size())));
        switch (below(12)) {
            case 0: return zone_del_code(every_record, below(3) == 0 ? whole_file : any_code());
            case 1:
            case 2:
            case 3: return zone_del_code(number, held.first);
            // Eight cases in twelve rewrite the record with a value as long as the held one or up
            // to 39 longer. It may outgrow the record's room, so the error is the outcome to
            // compare.
            default: {
                const int no_shorter = static_cast<int>(held.second.size()) + below(40);
                return zone_put_code(number, held.first, value_of_size(held.first, no_shorter))
                    .error();
            }
        }
    }

    /// Any move at all, sensible or not.
    void play_wild() {
        const int code = any_code();
        if (below(2) == 0) {
            // Record arguments run from -3 to 5 and sizes up to 259, beyond the longest text.
            // Refusals are expected and ignored; only the resulting content is compared.
            static_cast<void>(zone_put_code(below(9) - 3, code, value_of_size(code, below(260))));
        } else {
            static_cast<void>(zone_del_code(below(6), below(30) == 0 ? whole_file : code));
        }
    }

private:
    // The limit must be positive, because the remainder by zero is undefined.
    int below(int limit) { return static_cast<int>(random_() % limit); }
    int any_code() { return played_codes[below(played_codes.size())]; }

    std::string value_of_size(int code, int text_size) {
        // Codes above su get eight bytes whatever size is asked for; the others get a text of that
        // size, one letter repeated.
        return std::string(code > su ? 8 : text_size, static_cast<char>('a' + below(26)));
    }

    std::mt19937 random_;
};

TEST_F(WorkZone, MemoryModeAgreesWithTheFile) {
    for (unsigned seed = 0; seed < 40; ++seed) {
        const auto play = [&](WfError (*begin)(), WfError (*end)()) {
            // Each run starts from the same two records, so it does not matter which of the two is
            // played first.
            kit::remove("zone.inf");
            append_su({"a", "b"});
            Player player(seed);
            std::vector<int> outcomes;
            EXPECT_EQ(begin(), WF_OK);
            for (int move = 0; move < 30; ++move) outcomes.push_back(player.play_plain());
            EXPECT_EQ(end(), WF_OK);
            // Taken after end, so both runs are read back from the file.
            return std::pair(outcomes, live_records());
        };
        ASSERT_EQ(play(zone_open, zone_close), play(zone_mem_enter, zone_mem_leave)) << seed;
    }
}

TEST_F(WorkZone, FileHoldsExactlyTheLiveEntriesOfTheCopyLeft) {
    Player player(1);
    // The file is carried from batch to batch, so each copy starts from what the previous one
    // wrote.
    for (int batch = 0; batch < 300; ++batch) {
        ASSERT_EQ(zone_mem_enter(), WF_OK);
        for (int move = 0; move < 12; ++move) player.play_wild();
        const LiveRecords of_copy = live_records();
        ASSERT_EQ(zone_mem_leave(), WF_OK);
        // Leaving a copy without live entries removes the file instead of writing an empty one.
        ASSERT_EQ(kit::exists("zone.inf"), !of_copy.empty());
        ASSERT_EQ(live_records(), of_copy) << batch;
    }
}

TEST_F(WorkZone, CopyCountsItsFreeEntriesAndCanBeDiscarded) {
    append_su({"a", "b", "c", "d"});
    const std::string before = kit::read_file("zone.inf");
    EXPECT_EQ(zone_mem_discard(), WF_BADMODE);
    ASSERT_EQ(zone_mem_enter(), WF_OK);
    EXPECT_EQ(*zone_mem_del(2, su), 2);
    // Already free, so this delete answers 0.
    EXPECT_EQ(*zone_mem_del(2, su), 0);
    EXPECT_EQ(zone_del_pj(4), WF_BADTYPE);
    EXPECT_EQ(zone_del_su(4), WF_OK);
    // In a copy -2 picks the second free entry: 2 and 4 are free, so the text goes to 4. In the
    // file the same number would start the search at record 2.
    EXPECT_EQ(*zone_put_su(-2, "second free"), 4);
    EXPECT_EQ(zone_mem_put(append_record, 100, "").error(), WF_BADTYPE);

    EXPECT_EQ(zone_mem_discard(), WF_OK);
    // After a discard there is nothing left to write, yet leaving still succeeds and the file
    // keeps its bytes.
    EXPECT_EQ(zone_mem_leave(), WF_OK);
    EXPECT_EQ(kit::read_file("zone.inf"), before);
}

TEST_F(WorkZone, CopyOfAJournalFollowsTheToolpath) {
    const JournalPoint point{1, 2, 3, 4, 5};
    ASSERT_EQ(jrn_mem_enter(3), WF_OK);
    ASSERT_TRUE(jrn_put_pp(3, append_record, point) && jrn_put_er(3, append_record, "cut off"));
    EXPECT_EQ(jrn_truncate(3, 1), WF_OK);
    // Going to toolpath 5 writes out the copy of 3 and starts one of 5. The file outil5.inf exists
    // but has no records, because the new one is still only in the copy.
    ASSERT_TRUE(jrn_put_co(5, append_record, {6, 7}));
    EXPECT_FALSE(kit::exists("outil3.lck"));
    EXPECT_EQ(kit::read_file("outil5.inf"), Images{}.sequential({}));

    // Going back to 3 writes out 5 in turn, which the last line of the test reads from its file.
    EXPECT_EQ(jrn_get_pp(3, from_start)->value, point);
    EXPECT_EQ(jrn_mem_get(from_start, code_of(JournalKind::ER)).error(), WF_NOTFOUND);
    EXPECT_EQ(jrn_mem_leave(), WF_OK);
    EXPECT_EQ(jrn_get_co(5, from_start)->value, (IntegerPair{6, 7}));
}

TEST_F(WorkZone, CopyIsListedInRecordOrder) {
    append_su({"part.frv", "gone"});
    ASSERT_TRUE(zone_del_su(2) == WF_OK && zone_put_code(append_record, 7, "seven") &&
                zone_put_ec(append_record, 2.5) && zone_put_tb(append_record, 3) &&
                zone_put_re(append_record, {4, 5}) &&
                jrn_put_pp(30012, append_record, {1, 2, 3, 4, 5}));
    // The listing goes to standard output, which is captured from the child. An early return
    // leaves it empty, so the comparison fails.
    const kit::Outcome outcome = scratch.run_forked([] {
        if (zone_mem_enter() != WF_OK || jrn_mem_enter(30012) != WF_OK) return;
        std::array<char, 4> field{};
        // Unlike the file, a copy refuses a text that is too long for the field and prints the
        // first line expected below.
        if (zone_get_su_f(from_start, field).error() != WF_TOOLONG) return;
        zone_list();
        jrn_list();
    });
    EXPECT_EQ(outcome.out,
              "(MemZone : WF_TOOLONG) nbcar = 8, chaine_len = 4\n"
              "\nzone.inf : 6 records\n\n"
              "[  1] 'SU' : part.frv\n"
              "[  2]  --  : (81 bytes)\n"
              "[  3] '07' : seven\n"
              "[  4] 'EC' : 2.5000\n"
              "[  5] 'TB' : 3\n"
              "[  6] 'RE' : 4 5\n"
              "\noutil12.3.inf : 1 records\n\n"
              "[  1] 'PP' : type 5, X = 1.0000, Y = 2.0000, Zmax = 3.0000, Zmin = 4.0000\n");
}

}  // namespace
}  // namespace fravel::foundation
