// A disk that fills up and a program that is killed: the failure shows, and a second run gives
// exactly what an undisturbed one does.
#include <set>

#include <gmock/gmock.h>

#include "foundation/workzone/zone.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/patterns.hpp"
#include "tests/system/mishap.hpp"
#include "tests/system/workshop.hpp"

namespace fravel::system_tests {
namespace {

using testing::IsSubsetOf;

/// A sample of a run's changes to files, with all of the last few, whose order matters most.
std::vector<int> moments_of(const Victim& victim) {
    const int stride = moments_apart();
    constexpr int last_few = 4;
    const int count = count_changes(victim);
    std::vector<int> moments;
    for (int change = 1; change <= count; ++change) {
        if (change % stride == 0 || change > count - last_few) moments.push_back(change);
    }
    return moments;
}

/// The memory mode leaves no deleted records behind. So the next entry gets the number of the first
/// again, which the surface base records.
void clear_activation_list() {
    (void)foundation::zone_mem_enter();
    (void)foundation::zone_del_su(foundation::every_record);
    (void)foundation::zone_mem_leave();
}

class Fault : public Workshop, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        run_all_before(program);
        prepare(program);
        before = files();
        run(program);
        undisturbed = files();
    }

    /// What a front-end does after a failure.
    void recover() {
        kit::remove(tmp() + "/erreur.tmp");
        // The next program would remove a dead one's lock itself, but only after ten seconds.
        for (const char* const lock : {"/zone.lck", "/outil1.lck", "/outil10001.lck"}) {
            kit::remove(zone + lock);
        }
        if (program == "surfprep") {
            scratch.run_forked(clear_activation_list);
            kit::write_file(zone + "/reactive", "");
        }
    }

    void expect_second_run_to_mend_it() {
        recover();
        run(program);
        EXPECT_THAT(differences(files(), undisturbed), IsSubsetOf({"tmp/frverror.prg"}));
    }

    void expect_recovery_from(Mishap mishap) {
        const Victim victim{{path_of(program)}, scratch.root("answers"), {zone, tmp()}};
        kit::write_file(victim.input_file, answers_for(program));
        int failures = 0;
        restore(before);
        for (const int change : moments_of(victim)) {
            SCOPED_TRACE(change);
            restore(before);
            const int exit_code = run_into(mishap, change, victim);
            EXPECT_TRUE(exit_code >= 0 || mishap == Mishap::killed) << exit_code;

            if (program == "cadconv" ? exit_code != 0 : kit::exists(tmp() + "/erreur.tmp")) {
                ++failures;
                expect_second_run_to_mend_it();
            } else {
                // facetmk deletes this input of its own last of all.
                EXPECT_THAT(differences(files(), undisturbed), IsSubsetOf({"tmp/surface.res"}));
            }
        }
        EXPECT_GT(failures, 0);
    }

    const std::string program = GetParam();
    Files before;
    Files undisturbed;
};

TEST_P(Fault, ShortFileNeverPassesForSuccess) {
    // No room at all; room for half of each file that the run writes, and for all but its last
    // byte.
    std::set<std::int64_t> limits = {0};
    for (const std::string& name : differences(before, undisturbed)) {
        const std::int64_t size = undisturbed.contains(name) ? std::ssize(undisturbed[name]) : 0;
        if (size > 0) limits.insert({size / 2, size - 1});
    }
    ASSERT_GE(limits.size(), 3);

    for (const std::int64_t limit : limits) {
        SCOPED_TRACE(limit);
        restore(before);
        const kit::Outcome outcome =
            scratch.run(program, {.input = answers_for(program), .file_size_limit = limit});
        EXPECT_FALSE(has_succeeded(outcome));
        EXPECT_GE(outcome.exit_code, 0) << "ended by a signal";
        EXPECT_EQ(kit::exists(tmp() + "/erreur.tmp"), program != "cadconv");
        EXPECT_EQ(kit::exists(zone + "/frvgen.ok"), before.contains("zone/frvgen.ok"));
        expect_second_run_to_mend_it();
    }
}

TEST_P(Fault, DiskFillsUpPartWay) {
    expect_recovery_from(Mishap::disk_full);
}

TEST_P(Fault, KilledPartWay) {
    expect_recovery_from(Mishap::killed);
}

INSTANTIATE_TEST_SUITE_P(Programs, Fault, testing::ValuesIn(programs),
                         [](const auto& test) { return test.param; });

/// All that zonetool ever writes is what any first program in a zone does: its number, and the
/// counter.
class Numbering : public Workshop {
protected:
    void enter_new_zone() { enter_zone(scratch.root("zone" + std::to_string(++zones))); }

    void expect_own_directory() {
        EXPECT_THAT(tmp(), kit::MatchesRegex(R"(.*[/\\]tmp[/\\][0-9A-Fa-f]{8})"));
        EXPECT_TRUE(directories.insert(tmp()).second) << tmp();
    }

    int zones = 0;
    std::set<std::string> directories;
};

TEST_F(Numbering, FullDiskNeverGivesTwoZonesOneDirectory) {
    for (const std::int64_t limit : {0, 4, 7, 8}) {
        SCOPED_TRACE(limit);
        enter_new_zone();
        expect_own_directory();
        enter_new_zone();
        const kit::RunOptions options{.arguments = {"echo", "$TMP"}, .file_size_limit = limit};
        EXPECT_NE(scratch.run("zonetool", options).exit_code, 0);
        expect_own_directory();
    }
}

TEST_F(Numbering, KilledProgramNeverGivesTwoZonesOneDirectory) {
    const std::string no_input = scratch.root("no input");
    kit::write_file(no_input, "");
    const auto first_program_of_a_zone = [&] {
        enter_new_zone();
        return Victim{{path_of("zonetool"), "echo", "$TMP"},
                      no_input,
                      {zone, scratch.home("client/frvconf")}};
    };
    const int changes = count_changes(first_program_of_a_zone());
    ASSERT_GE(changes, 2);
    expect_own_directory();
    for (int change = 1; change <= changes; ++change) {
        SCOPED_TRACE(change);
        EXPECT_EQ(run_into(Mishap::killed, change, first_program_of_a_zone()), killed_exit_code());
        expect_own_directory();
    }
}

}  // namespace
}  // namespace fravel::system_tests
