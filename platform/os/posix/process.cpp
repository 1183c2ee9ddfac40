#include "platform/os/process.hpp"

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <string_view>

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

namespace {

/// The kernel's estimate of what it can give without swapping, which counts the file cache that it
/// would drop, as Windows counts its standby pages; none from a kernel that makes no estimate.
std::optional<std::int64_t> estimated_available_memory() {
    const int file = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
    if (file < 0) return std::nullopt;
    std::array<char, 4096> text{};
    const ssize_t length = ::read(file, text.data(), text.size() - 1);
    ::close(file);
    if (length <= 0) return std::nullopt;

    constexpr std::string_view field = "\nMemAvailable:";
    const std::string_view lines(text.data(), static_cast<std::size_t>(length));
    const std::size_t start = lines.find(field);
    if (start == std::string_view::npos) return std::nullopt;
    char* end = nullptr;
    const long long kilobytes = std::strtoll(text.data() + start + field.size(), &end, 10);
    if (end == text.data() + start + field.size() || kilobytes < 0) return std::nullopt;
    return std::int64_t{kilobytes} * 1024;
}

}  // namespace

std::int64_t available_memory() {
    if (const std::optional<std::int64_t> estimate = estimated_available_memory()) return *estimate;
    return std::int64_t{::sysconf(_SC_AVPHYS_PAGES)} * ::sysconf(_SC_PAGESIZE);
}

void keep_freed_memory() {
#ifdef __GLIBC__
    constexpr int most_kept = 16 << 20;
    ::mallopt(M_TRIM_THRESHOLD, most_kept);
    ::mallopt(M_MMAP_THRESHOLD, most_kept);
#endif
}

// A process whose parent ends goes to the nearest of its ancestors that adopts orphans.
void hold_descendants() {
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
}

void survive_failed_writes() {
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace fravel::platform
