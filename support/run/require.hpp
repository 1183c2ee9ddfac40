// From the error code of a work file to the input/output error that ends the run.
//
//     Unit unit = require_ok(fb_open_seq_f(name, OpenMode::create), name, "create");
//     require_ok(fb_close(unit), name, "write");
#pragma once

#include <string_view>
#include <utility>

#include "foundation/diagnostics/error_codes.hpp"

namespace fravel::support {

/// Throws the `platform::IoError` "cannot <action> (error <code>)" of the file.
[[noreturn]] void fail_io(WfError code, std::string_view file, std::string_view action);

/// `fail_io` unless the code is `WF_OK`.
inline void require_ok(WfError code, std::string_view file, std::string_view action) {
    if (code != WF_OK) fail_io(code, file, action);
}

/// The value, or `fail_io`.
template <class T>
T require_ok(Result<T> result, std::string_view file, std::string_view action) {
    require_ok(result.error(), file, action);
    return *std::move(result);
}

}  // namespace fravel::support
