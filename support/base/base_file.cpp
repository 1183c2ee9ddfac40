#include "support/base/base_file.hpp"

#include <algorithm>
#include <utility>

#include "foundation/names/forfile.hpp"
#include "platform/os/filesystem.hpp"

namespace fravel::support {

std::string BaseFile::path() const {
    return foundation::ff_resolve_f("$FRVZONE/" + std::string(name_)).text;
}

WfError BaseFile::open(BaseOpenMode mode) {
    using foundation::OpenMode;
    const std::string name = path();
    if (mode == BaseOpenMode::read && !platform::file_exists(name)) return GB_REFUSED;

    Result<foundation::Unit> unit = foundation::fb_open_direct(
        name, mode == BaseOpenMode::read ? OpenMode::read : OpenMode::update, format_);
    if (!unit) return unit.error();
    unit_ = *std::move(unit);
    mode_ = mode;
    stored_ = unit_->header().record_count;
    return WF_OK;
}

WfError BaseFile::close() {
    if (!unit_) return WF_OK;
    const WfError closed = foundation::fb_close(*unit_);
    unit_.reset();
    stored_ = 0;
    return closed;
}

WfError BaseFile::read(int record, std::span<float> values) {
    if (!unit_) return WF_NOTOPEN;
    if (record < 1) return WF_NOTFOUND;
    if (const WfError error = foundation::fb_read_rec(*unit_, record)) return error;
    foundation::fb_get_rn(*unit_, values);
    return unit_->error();
}

WfError BaseFile::write(int record, std::span<const float> values) {
    if (!unit_) return WF_NOTOPEN;
    // Turned down here, since the unit would remember the failure and refuse reads too.
    if (!is_writable()) return WF_BADMODE;
    if (record < 1) return WF_NOTFOUND;
    if (const WfError error = foundation::fb_write_rec(*unit_, record)) return error;
    foundation::fb_put_rn(*unit_, values);
    stored_ = std::max(stored_, record);
    return unit_->error();
}

}  // namespace fravel::support
