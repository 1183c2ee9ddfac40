// The opens and the delete for a name that may hold variables and path lists.
#include "foundation/names/forfile.hpp"
#include "foundation/records/fbcommon.hpp"
#include "platform/io/text.hpp"
#include "platform/os/filesystem.hpp"

namespace fravel::foundation {
namespace {

/// Only a path list of several directories starts a search: any other comma is part of a name.
/// Blanks do not count, for one directory may hold them.
Expansion file_named(std::string_view name) {
    name = platform::trim_right(name);
    Expansion path = expchaine_path(name);
    const bool holds_list = name.find('?') != std::string_view::npos &&
                            path.text.find_first_of(",;") != std::string::npos;
    return holds_list ? ff_resolve_f(name) : path;
}

/// An undefined variable still leaves a name to work with.
bool is_usable(const Expansion& file) {
    return file.code == WF_OK || file.code == WF_UNDEFVAR;
}

template <class Open>
Result<Unit> open_expanded(std::string_view name, Open open) {
    const Expansion file = file_named(name);
    if (!is_usable(file)) return file.code;

    Result<Unit> unit = open(file.text);
    if (unit) unit->descriptor().expansion_code = file.code;
    return unit;
}

}  // namespace

Result<Unit> fb_open_seq_f(std::string_view name, OpenMode mode, int unit) {
    return open_expanded(name,
                         [&](std::string_view file) { return fb_open_seq(file, mode, unit); });
}

Result<Unit> fb_open_direct_f(std::string_view name, OpenMode mode, std::string_view format,
                              int unit) {
    return open_expanded(
        name, [&](std::string_view file) { return fb_open_direct(file, mode, format, unit); });
}

WfError fb_delete_f(std::string_view name) {
    const Expansion file = file_named(name);
    if (!is_usable(file)) return file.code;
    return platform::remove_file(platform::trim_right(file.text)) ? file.code : WF_NOFILE;
}

}  // namespace fravel::foundation
