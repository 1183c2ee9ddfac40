// What a file is on every host; its handle is the host's own.
#include "platform/os/file.hpp"

#include <utility>

namespace fravel::platform {

File::File(std::intptr_t handle, std::string name, std::string draft)
    : handle_(handle), name_(std::move(name)), draft_(std::move(draft)) {}

File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, closed)),
      name_(std::move(other.name_)),
      draft_(std::move(other.draft_)) {}

File& File::operator=(File&& other) noexcept {
    std::swap(handle_, other.handle_);
    std::swap(name_, other.name_);
    std::swap(draft_, other.draft_);
    return *this;
}

}  // namespace fravel::platform
