/*
 * Holds four file calls to the permitted folders while a Confinement lives. It registers itself in
 * in_force, which the __wrap_ functions consult before they call their __real_ counterpart or fail
 * with EACCES. With none in force, each call passes unchecked.
 */
#include "fuzz/fuzzer/confinement.hpp"

#include <fcntl.h>

#include <cerrno>
#include <cstdint>
#include <string_view>
#include <utility>

namespace fravel::fuzz {
namespace {

const Confinement* in_force = nullptr;

/// A relative name starts from the zone, which is the current directory.
bool stays_in(const std::string& directory, std::string_view name) {
    // Refuses a..b too, as the name is searched as plain text and not split into folders.
    if (name.find("..") != std::string_view::npos) return false;
    // The added slash keeps /tmp/zone2/a out of /tmp/zone.
    return !name.starts_with('/') || name.starts_with(directory + '/');
}

bool may_change(const char* name) {
    return in_force == nullptr || in_force->may_change(name);
}

int refused() {
    errno = EACCES;
    return -1;
}

}  // namespace

Confinement::Confinement(std::string zone, std::string home)
    : zone_(std::move(zone)), home_(std::move(home)) {
    // One may live at a time: the destructor leaves none in force, not the one before.
    in_force = this;
}

Confinement::~Confinement() {
    in_force = nullptr;
}

bool Confinement::may_change(const char* name) const {
    return stays_in(zone_, name);
}

bool Confinement::may_read(const char* name) const {
    return stays_in(zone_, name) || stays_in(home_, name);
}

extern "C" {

int __real_open(const char* name, int flags, ...);
int __real_unlink(const char* name);
int __real_rename(const char* from, const char* to);
int __real_mkdir(const char* name, mode_t mode);

int __wrap_open(const char* name, int flags, ...) {
    // Creating or truncating counts as a change even with O_RDONLY.
    const bool only_reads = (flags & (O_ACCMODE | O_CREAT | O_TRUNC)) == O_RDONLY;
    const bool allowed = may_change(name) || (only_reads && in_force->may_read(name));
    // The mode matters only when a file is created, so the caller's is not fetched.
    return allowed ? __real_open(name, flags, 0666) : refused();
}

int __wrap_unlink(const char* name) {
    return may_change(name) ? __real_unlink(name) : refused();
}

int __wrap_rename(const char* from, const char* to) {
    return may_change(from) && may_change(to) ? __real_rename(from, to) : refused();
}

int __wrap_mkdir(const char* name, mode_t mode) {
    return may_change(name) ? __real_mkdir(name, mode) : refused();
}

/// `platform::available_memory`.
std::int64_t __wrap__ZN6fravel8platform16available_memoryEv() {
    return 8 << 20;
}

}  // extern "C"

}  // namespace fravel::fuzz
