// fuzzer --target=<name> [libFuzzer's options and folders, by their full names]
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/fuzzer/confinement.hpp"
#include "fuzz/targets/target.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::fuzz {
namespace {

const Target* chosen = nullptr;
std::string zone;

const Target& target_named_in(std::span<char*> arguments) {
    for (const Target& target : all_targets()) {
        for (const char* argument : arguments) {
            // The whole argument must match, so a name that merely starts like a target's is not
            // taken.
            if (argument == "--target=" + std::string(target.name)) return target;
        }
    }
    std::fputs("No such target.\n", stderr);
    std::exit(EXIT_FAILURE);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(const int* count, char*** arguments) {
    chosen = &target_named_in(std::span(*arguments, *count));

    zone = std::filesystem::temp_directory_path() / "fravel-XXXXXX";
    // mkdtemp writes over the six X in place, so zone holds the folder's real name from here on.
    if (mkdtemp(zone.data()) == nullptr) std::abort();
    // Handlers run in reverse order of registration, so zone, built earlier, still exists when
    // this one reads it.
    std::atexit([] { kit::remove(zone); });

    const rlimit file_size{largest_file, largest_file};
    return setrlimit(RLIMIT_FSIZE, &file_size);
}

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
    // Lives for this one input, so what libFuzzer itself writes between inputs is not refused.
    const Confinement confinement(zone, kit::source_path("home"));
    run_input(*chosen, unpack({data, size}), zone);
    return 0;
}

}  // namespace fravel::fuzz
