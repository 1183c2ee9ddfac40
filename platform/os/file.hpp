#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace fravel::platform {

/// How a file is opened.
enum class Access {
    read,              ///< An existing file, for reading.
    update,            ///< An existing file, for reading and writing.
    create,            ///< A new or emptied file, for reading and writing.
    update_or_create,  ///< The file as it is, created when missing.
    create_exclusive,  ///< A new file; fails when the name is taken. Atomic between processes.
    append,            ///< The file as it is, created when missing; every write goes to its end.
};

/// An open file of the operating system, unbuffered. Its name is matched as `filesystem.hpp` says.
class File {
public:
    /// Nothing when the file cannot be opened so, or is a directory.
    [[nodiscard]] static std::optional<File> open(std::string_view name, Access access);

    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    ~File();

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] bool is_open() const { return handle_ != closed; }
    [[nodiscard]] std::int64_t size() const;

    /// The number of bytes read, short only at the end of the file; nothing on a failure.
    [[nodiscard]] std::optional<std::size_t> read_at(std::int64_t offset,
                                                     std::span<std::byte> bytes) const;
    [[nodiscard]] bool write_at(std::int64_t offset, std::span<const std::byte> bytes);

    /// Writes after the bytes that this call wrote last.
    [[nodiscard]] bool write(std::span<const std::byte> bytes);

    /// Waits until no other process holds this file, then holds it until it is closed. The system
    /// releases it when the process dies.
    [[nodiscard]] bool hold_exclusively();

    [[nodiscard]] bool close();

private:
    static constexpr std::intptr_t closed = -1;

    File(std::intptr_t handle, std::string name, std::string draft = {});

    std::intptr_t handle_;
    std::string name_;
    /// Where a host that writes a new file under a name of its own until it is closed keeps it;
    /// empty for every other file.
    std::string draft_;
};

/// The system's words for why the last failed file operation failed.
[[nodiscard]] std::string last_failure();

/// Whether the exclusive creation that has just failed found its name taken. Looking for the file
/// afterwards cannot tell: its owner may have removed it meanwhile.
[[nodiscard]] bool last_failure_was_name_taken();

}  // namespace fravel::platform
