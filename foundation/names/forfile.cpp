/*
 * Offers expansion, file search and directory listing with the process's own variables and path
 * lists, which `env_definitions` supplies. Results come either as strings with a code or in
 * character fields padded by `deliver`. Most functions test lengths first and leave the work to
 * the expansion, search and directory modules. A listing lives in a `DirHandle`, which is empty
 * when closed and is emptied by reading past the last name.
 */
#include "foundation/names/forfile.hpp"

#include <utility>

#include "foundation/names/environ.hpp"
#include "foundation/names/search.hpp"
#include "platform/io/text.hpp"

namespace fravel::foundation {
namespace {

using platform::fill_padded;
using platform::trim_right;

/// A name that does not fit leaves the field blank: a part of it would name another file.
WfError deliver(const Expansion& name, std::span<char> field) {
    if (fill_padded(field, name.text)) return name.code;
    fill_padded(field, "");
    return WF_TOOSMALL;
}

}  // namespace

Expansion expchaine(std::string_view text, std::size_t size) {
    return expand(text, size, env_definitions());
}

Expansion expchaine_path(std::string_view text, std::size_t size) {
    return expand_path(text, size, env_definitions());
}

Expansion expchaine_str(std::string_view text, std::size_t size) {
    // Measures the text before expansion, trailing blanks included, so a long text is refused even
    // if its result would be short.
    if (text.size() >= size) return {std::string(text), WF_TOOSMALL};
    return expchaine(text, size);
}

Expansion expchaine_path_c(std::string_view text, std::size_t size) {
    // One character stricter than `expchaine_str`, and with another code: a size of 10 admits 8
    // characters here and 9 there.
    if (text.size() + 1 >= size) return {std::string(text), WF_TOOLONG};
    return expchaine_path(text, size);
}

WfError expchaine_copy_f(std::string_view source, std::span<char> destination) {
    // The source may be a padded field, so its trailing blanks do not count.
    if (trim_right(source).size() > destination.size()) return WF_TOOSMALL;
    // If the expansion fails, its text is the source, which then lands in the field beside the
    // error code.
    return deliver(expchaine(source, destination.size()), destination);
}

WfError expchaine_path_f(std::string_view source, std::span<char> destination) {
    if (trim_right(source).size() > destination.size()) return WF_TOOSMALL;
    return deliver(expchaine_path(source, destination.size()), destination);
}

Expansion ff_search(std::string_view list, std::string_view name, std::size_t size) {
    return search_along(list, name, size, env_definitions());
}

Expansion ff_resolve(std::string_view name, std::size_t size) {
    if (name.size() >= name_size) return {std::string(name), WF_TOOLONG};
    // A name that starts from a path list is searched along it; the steps below deal with a single
    // file.
    if (const std::optional<SearchedName> split = split_at_list(name)) {
        if (split->name.size() >= size) return {"", WF_TOOSMALL};
        return ff_search(split->list, split->name, size);
    }
    // A list sign left over here would expand to several directories, which cannot form one file
    // name.
    if (name.find('?') != std::string_view::npos) return {"", WF_UNRESOLVED};

    Expansion file = expchaine_path_c(name, size);
    // A missing file keeps its expanded name, so the caller can create it there. Earlier errors
    // keep their own code.
    if (file.code == WF_OK && !dir_exists(file.text)) file.code = WF_NOFILE;
    return file;
}

Expansion ff_resolve_f(std::string_view name) {
    return locate(name, env_definitions());
}

WfError ff_resolve_f(std::string_view name, std::span<char> result) {
    return deliver(ff_resolve_f(name), result);
}

WfError ff_exists(std::string_view path) {
    const Expansion file = expchaine_path(path);
    // A name with an undefined variable is not looked for on disk.
    if (file.code != WF_OK) return file.code;
    return dir_exists(file.text) ? WF_OK : WF_NOFILE;
}

Result<DirHandle> ff_dir_open(std::string_view pattern) {
    const Expansion expanded = expchaine_path(pattern);
    if (expanded.code != WF_OK) return expanded.code;
    return DirHandle(dir_list(expanded.text));
}

Result<std::size_t> ff_dir_count(const DirHandle& handle) {
    if (!handle) return WF_NOTOPEN;
    return dir_list_count(*handle);
}

Result<std::string> ff_dir_next(DirHandle& handle) {
    if (!handle) return WF_NOTOPEN;
    if (std::optional<std::string> name = dir_list_next(*handle)) return std::move(*name);
    // The end of the listing closes the handle. The end and a handle never opened thus give the
    // same code, and a later `ff_dir_close` returns `WF_NOTOPEN`.
    handle.reset();
    return WF_NOTOPEN;
}

WfError ff_dir_next(DirHandle& handle, std::span<char> name) {
    const Result<std::string> next = ff_dir_next(handle);
    // A name too long for the field leaves it blank with `WF_TOOSMALL`; the listing has moved on,
    // so the next call gives the following name.
    return deliver({next.value_or(""), next.error()}, name);
}

WfError ff_dir_close(DirHandle& handle) {
    // Empties the handle and tests its former state in one step, so a second close reports
    // `WF_NOTOPEN`.
    return std::exchange(handle, std::nullopt) ? WF_OK : WF_NOTOPEN;
}

}  // namespace fravel::foundation
