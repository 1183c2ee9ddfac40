#include "platform/io/stop.hpp"
#include "platform/os/process.hpp"
#include "programs/zonetool/run.hpp"

int main(int argc, char** argv) {
    return fravel::platform::run_program([=] {
        return fravel::zonetool::zonetool_main(fravel::platform::command_line_words(argc, argv));
    });
}
