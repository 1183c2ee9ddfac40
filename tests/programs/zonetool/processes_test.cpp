// The sub-commands exec, stat and kill, where they behave alike on every host.
#include "tests/programs/zonetool/processes.hpp"

#include "programs/zonetool/processes/watch.hpp"

namespace fravel::zonetool {
namespace {

TEST_F(Processes, ExecRefusesWhatItCannotStart) {
    const std::string usage =
        "usage : frvexec\t[-fcwi] command [arguments]\n   -f : force command name (no search).\n"
        "   -c : open new console.\n   -w : wait (forced if -c is not specified).\n"
        "   -i : iconify (ignored if -c is not specified).\n\n";
    const std::string error = "FRVexec : process creation error for ";
    expect({
        {{"exec"}, failed, "", usage},
        {{"exec", "-w", "''"}, failed, "", usage},
        {{"exec", "-wx", "true"}, failed, "", usage},
        {{"exec", "-w", "true", std::string(123, 'x')},
         failed,
         "",
         "FRVexec : command line is too long.\n"},
        {{"exec", "-f", "missing", "a"}, failed, "", error + "'missing a'\n"},
        {{"exec", "./no"}, failed, "", "FRVexec : could not find './no'\n\n" + error + "'./no'\n"},
    });
    kit::set_variable("EXEPATH", tools);
    const std::string lost = "FRVexec : could not locate '?EXE/zonetool.exe'.\n\n";
    expect({{{"exec", "true"}, failed, "", lost + error + "'true'\n"}});
}

TEST_F(Processes, OnlyTheIdOfOneProcessIsAccepted) {
    for (const char* const word :
         {"0", "-1", "0x-1", "80000000", "FFFFFFFF", "100000001", "", "1z"}) {
        EXPECT_EQ(parse_process_id(word), std::nullopt) << word;
    }
    EXPECT_EQ(parse_process_id("    0x1aF"), 0x1AF);

    const std::string usage = " <pid> \npid : Fravel process Id returned by frvexec -v ...\n\n";
    expect({
        {{"stat", "7FFFFFFF"}, failed, "Could not access Fravel process 7FFFFFFF"},
        {{"stat", "0"}, 256 - 44, "", "invalid Fravel process Id : 0\n"},
        {{"kill", "zz"}, 256 - 44, "", "invalid Fravel process Id : zz\n"},
        {{"stat", "1", "2"}, failed, "", "usage : frvstatus" + usage},
        {{"kill"}, failed, "", "usage : frvkill" + usage},
    });
}

}  // namespace
}  // namespace fravel::zonetool
