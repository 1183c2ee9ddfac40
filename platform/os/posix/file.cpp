#include "platform/os/file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#include "platform/os/posix/calls.hpp"
#include "platform/os/posix/names.hpp"

namespace fravel::platform {
namespace {

using posix::uninterrupted;

/// A new file only where no name in another case stands for one, as where case does not count. Of
/// two programs that create names in different cases at once, both find the name taken.
int new_descriptor(const std::string& name, int flags) {
    const auto taken = [&] { return posix::name_in_other_case(name).has_value(); };
    if (taken()) {
        errno = EEXIST;
        return -1;
    }
    const int descriptor = ::open(name.c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0 || !taken()) return descriptor;
    ::close(descriptor);
    ::unlink(name.c_str());
    errno = EEXIST;
    return -1;
}

/// A name stands for the file that a read of it finds, also where it creates or empties one.
int open_descriptor(std::string_view name, Access access) {
    const auto with = [](int flags) {
        return [flags](const char* host) { return ::open(host, flags | O_CLOEXEC, 0666); };
    };
    const auto as_written = [&](int flags) { return with(flags)(posix::host_name(name).c_str()); };
    const auto existing = [&](int flags) { return posix::on_existing_file(name, with(flags)); };
    const auto existing_or_new = [&](int flags) {
        const int descriptor = existing(flags);
        return descriptor < 0 && errno == ENOENT ? as_written(flags | O_CREAT) : descriptor;
    };

    switch (access) {
        // Without O_NONBLOCK a named pipe that nobody writes would be waited on for ever.
        case Access::read: return existing(O_RDONLY | O_NONBLOCK);
        case Access::update: return existing(O_RDWR);
        case Access::create: return existing_or_new(O_RDWR | O_TRUNC);
        case Access::update_or_create: return existing_or_new(O_RDWR);
        case Access::create_exclusive: return new_descriptor(posix::host_name(name), O_RDWR);
        case Access::append: return existing_or_new(O_RDWR | O_APPEND);
    }
    return -1;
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
    const int descriptor = open_descriptor(name, access);
    if (descriptor < 0) return std::nullopt;

    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(descriptor);
        errno = EISDIR;
        return std::nullopt;
    }
    return File(descriptor, std::string(name));
}

File::~File() {
    if (is_open()) ::close(static_cast<int>(handle_));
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
    return !is_open() || ::close(static_cast<int>(std::exchange(handle_, closed))) == 0;
}

std::string last_failure() {
    return std::strerror(errno);
}

bool last_failure_was_name_taken() {
    return errno == EEXIST;
}

}  // namespace fravel::platform
