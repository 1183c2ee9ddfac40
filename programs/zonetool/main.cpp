#include "platform/io/stop.hpp"
#include "programs/zonetool/run.hpp"

int main(int argc, char** argv) {
    return fravel::platform::run_program([=] {
        return fravel::zonetool::zonetool_main({argv, argv + argc});
    });
}
