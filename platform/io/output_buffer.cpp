/*
 * Gathered bytes go to the file in one write. A failure is both noted as lost output and thrown,
 * except on the path that move assignment and destruction share, which only notes it.
 */
#include "platform/io/output_buffer.hpp"

#include <span>

#include "platform/io/stop.hpp"

namespace fravel::platform {

OutputBuffer& OutputBuffer::operator=(OutputBuffer&& other) noexcept {
    close_or_note_loss();
    file_ = std::move(other.file_);
    pending_ = std::move(other.pending_);
    return *this;
}

void OutputBuffer::flush() {
    const bool written = file_.write(std::as_bytes(std::span(pending_)));
    // Dropped even after a failed write, so that a later flush does not send them again.
    pending_.clear();
    if (written) return;

    const std::string reason = last_failure();
    note_lost_output(name());
    throw IoError(name(), "cannot write: " + reason);
}

void OutputBuffer::close() {
    flush();
    if (file_.close()) return;

    const std::string reason = last_failure();
    note_lost_output(name());
    throw IoError(name(), "cannot close: " + reason);
}

void OutputBuffer::close_or_note_loss() noexcept {
    if (!file_.is_open()) return;
    const bool written = file_.write(std::as_bytes(std::span(pending_)));
    // `close` stands first, so the file is closed even when the write failed.
    if (!file_.close() || !written) note_lost_output(name());
}

}  // namespace fravel::platform
