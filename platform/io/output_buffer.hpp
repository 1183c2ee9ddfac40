#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "platform/os/file.hpp"

namespace fravel::platform {

/// Bytes on their way to the end of a file. A failed write or close is noted as lost output and,
/// except in the destructor, throws `IoError`.
class OutputBuffer {
public:
    explicit OutputBuffer(File file) : file_(std::move(file)) {}
    OutputBuffer(OutputBuffer&& other) noexcept = default;
    OutputBuffer& operator=(OutputBuffer&& other) noexcept;
    ~OutputBuffer() { close_or_note_loss(); }

    [[nodiscard]] const std::string& name() const { return file_.name(); }

    /// Append to this, then call `commit`.
    [[nodiscard]] std::string& pending() { return pending_; }

    void commit() {
        if (pending_.size() >= flush_size) flush();
    }

    void flush();

    /// Does nothing when already closed.
    void close();

private:
    static constexpr std::size_t flush_size = 1 << 16;

    void close_or_note_loss() noexcept;

    File file_;
    std::string pending_;
};

}  // namespace fravel::platform
