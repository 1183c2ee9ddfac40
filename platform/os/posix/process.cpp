#include "platform/os/process.hpp"

#include <unistd.h>

#include <csignal>
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace fravel::platform {

std::uint32_t process_id() {
    return static_cast<std::uint32_t>(::getpid());
}

std::optional<std::string> environment_variable(std::string_view name) {
    if (name.find_first_of(std::string_view("=\0", 2)) != std::string_view::npos)
        return std::nullopt;
    const char* const value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return value;
}

std::vector<std::string> environment_entries() {
    std::vector<std::string> entries;
    for (char** entry = ::environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
    return entries;
}

std::vector<std::string> command_line_words(int argc, char** argv) {
    return {argv, argv + argc};
}

std::int64_t available_memory() {
    return std::int64_t{::sysconf(_SC_AVPHYS_PAGES)} * ::sysconf(_SC_PAGESIZE);
}

void keep_freed_memory() {
#ifdef __GLIBC__
    constexpr int most_kept = 16 << 20;
    ::mallopt(M_TRIM_THRESHOLD, most_kept);
    ::mallopt(M_MMAP_THRESHOLD, most_kept);
#endif
}

void survive_failed_writes() {
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace fravel::platform
