#include "platform/os/file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <utility>

#include "platform/os/posix/calls.hpp"
#include "platform/os/posix/names.hpp"

namespace fravel::platform {
namespace {

using posix::uninterrupted;

/// A new file, unless the name is taken as written or, once the file is made, in another case. Of
/// two programs that create names in different cases at once, each finds the other's and both
/// find the name taken.
int new_descriptor(const std::string& name, int flags) {
    const int descriptor = ::open(name.c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0 || !posix::name_in_other_case(name)) return descriptor;
    ::close(descriptor);
    ::unlink(name.c_str());
    errno = EEXIST;
    return -1;
}

/// The file that a read of the name finds, opened with `flags`.
int existing_descriptor(std::string_view name, int flags) {
    return posix::on_existing_file(
        name, [flags](const char* host) { return ::open(host, flags | O_CLOEXEC, 0666); });
}

/// The file that a read of the name finds, or else a new one under the name as written.
int existing_or_new_descriptor(std::string_view name, int flags) {
    const int descriptor = existing_descriptor(name, flags);
    if (descriptor >= 0 || errno != ENOENT) return descriptor;
    return ::open(posix::host_name(name).c_str(), flags | O_CREAT | O_CLOEXEC, 0666);
}

/// A file opened for writing, and the draft under which a new one is written.
struct Opened {
    int descriptor = -1;
    std::string draft;
};

/// A draft beside the file of `name`, under a name of its own that takes the name when it is
/// closed.
Opened new_draft(const std::string& name) {
    const std::string folder = name.substr(0, name.rfind('/') + 1);
    for (int number = 0;; ++number) {
        std::string draft = folder + ".fravel-" + std::to_string(::getpid()) + '-' +
                            std::to_string(number) + ".new";
        const int descriptor = ::open(draft.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) return {descriptor, std::move(draft)};
        if (errno != EEXIST) return {};
    }
}

/// The file of the name as written, emptied, else a new one. Where the name stands for a file in
/// another case once the new one is made, one that was there or one that a program creating the
/// name in another case has just made, the new one goes and a draft takes its place: the two
/// programs then write apart, never into one file, and the draft replaces that file only when it
/// is whole.
Opened created(std::string_view name) {
    const std::string written = posix::host_name(name);
    constexpr int flags = O_RDWR | O_CLOEXEC;
    const int emptied = ::open(written.c_str(), flags | O_TRUNC);
    if (emptied >= 0 || errno != ENOENT || written.empty()) return {emptied};

    const int made = ::open(written.c_str(), flags | O_CREAT | O_EXCL, 0666);
    if (made < 0) return {errno == EEXIST ? ::open(written.c_str(), flags | O_TRUNC) : -1};
    if (!posix::name_in_other_case(written)) return {made};
    ::close(made);
    ::unlink(written.c_str());
    return new_draft(written);
}

/// Removes a draft that will never take its name, keeping the reason of the failure.
void discard(const std::string& draft) {
    const int reason = errno;
    ::unlink(draft.c_str());
    errno = reason;
}

/// Gives the draft the name, then lands it on the file that the name stands for in another case,
/// if one is there: one that was there before, or the draft of a program that created the name in
/// another case at once, each doing the same. Either way one file stays under the name, holding
/// one whole result.
bool publish(const std::string& draft, const std::string& name) {
    if (::rename(draft.c_str(), name.c_str()) != 0) {
        discard(draft);
        return false;
    }
    const std::optional<std::string> twin = posix::name_in_other_case(name);
    return !twin || ::rename(name.c_str(), twin->c_str()) == 0 || errno == ENOENT;
}

/// A name stands for the file that a read of it finds, also where it creates or empties one.
Opened open_descriptor(std::string_view name, Access access) {
    switch (access) {
        // Without O_NONBLOCK a named pipe that nobody writes would be waited on for ever.
        case Access::read: return {existing_descriptor(name, O_RDONLY | O_NONBLOCK)};
        case Access::update: return {existing_descriptor(name, O_RDWR)};
        case Access::create: return created(name);
        case Access::update_or_create: return {existing_or_new_descriptor(name, O_RDWR)};
        case Access::create_exclusive: return {new_descriptor(posix::host_name(name), O_RDWR)};
        case Access::append: return {existing_or_new_descriptor(name, O_RDWR | O_APPEND)};
    }
    return {};
}

/// Repeats `write_some(bytes, done)` until every byte is written.
template <class Write>
bool write_all(std::span<const std::byte> bytes, Write write_some) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t count = uninterrupted([&] { return write_some(bytes.subspan(done), done); });
        if (count <= 0) return false;
        done += count;
    }
    return true;
}

}  // namespace

std::optional<File> File::open(std::string_view name, Access access) {
    Opened opened = open_descriptor(name, access);
    if (opened.descriptor < 0) return std::nullopt;

    struct stat status {};
    if (::fstat(opened.descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(opened.descriptor);
        errno = EISDIR;
        return std::nullopt;
    }
    return File(opened.descriptor, std::string(name), std::move(opened.draft));
}

File::~File() {
    // What was written stands under the name, as it would had the file been written in place.
    if (is_open()) static_cast<void>(close());
}

std::int64_t File::size() const {
    struct stat status {};
    return ::fstat(static_cast<int>(handle_), &status) == 0 ? status.st_size : 0;
}

std::optional<std::size_t> File::read_at(std::int64_t offset, std::span<std::byte> bytes) const {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = uninterrupted([&] {
            return ::pread(static_cast<int>(handle_), bytes.data() + done, bytes.size() - done,
                           offset + static_cast<std::int64_t>(done));
        });
        if (count < 0) return std::nullopt;
        if (count == 0) break;
        done += count;
    }
    return done;
}

bool File::write_at(std::int64_t offset, std::span<const std::byte> bytes) {
    return write_all(bytes, [&](std::span<const std::byte> rest, std::size_t done) {
        return ::pwrite(static_cast<int>(handle_), rest.data(), rest.size(),
                        offset + static_cast<std::int64_t>(done));
    });
}

bool File::write(std::span<const std::byte> bytes) {
    return write_all(bytes, [&](std::span<const std::byte> rest, std::size_t /*done*/) {
        return ::write(static_cast<int>(handle_), rest.data(), rest.size());
    });
}

bool File::hold_exclusively() {
    return uninterrupted([&] { return ::flock(static_cast<int>(handle_), LOCK_EX); }) == 0;
}

bool File::close() {
    if (!is_open()) return true;
    const bool is_closed = ::close(static_cast<int>(std::exchange(handle_, closed))) == 0;
    if (draft_.empty()) return is_closed;

    // A draft that may not hold every byte never takes the name.
    const std::string draft = std::exchange(draft_, {});
    if (is_closed) return publish(draft, posix::host_name(name_));
    discard(draft);
    return false;
}

std::string last_failure() {
    return std::strerror(errno);
}

bool last_failure_was_name_taken() {
    return errno == EEXIST;
}

}  // namespace fravel::platform
