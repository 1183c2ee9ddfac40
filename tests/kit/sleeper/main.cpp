// fravel_sleeper [file]: waits a minute, a process that still runs when a test looks at it. It
// first writes its process id into the file, when one is named; the file appears whole.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/os/process.hpp"

int main(int argc, char** argv) {
    if (argc > 1) {
        const std::string draft = std::string(argv[1]) + ".draft";
        if (!(std::ofstream(draft) << fravel::platform::process_id())) return 1;
        std::filesystem::rename(draft, argv[1]);
    }
    std::this_thread::sleep_for(std::chrono::minutes(1));
    return 0;
}
