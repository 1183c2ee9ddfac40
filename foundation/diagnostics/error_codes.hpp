#pragma once

#include <cassert>
#include <cstdint>
#include <optional>
#include <utility>

namespace fravel {

// clang-format off
/// The outcome of a library operation: 0, or a negative code. The tens group the codes: units,
/// files, formats, resources and names.
enum [[nodiscard]] WfError : std::int32_t {
    WF_OK = 0,
    WF_ERROR = -1,        ///< A failure without a finer code.
    WF_BADUNIT = -11,     ///< The number names no unit.
    WF_NOTOPEN = -12,     ///< The unit, journal, listing or stream is not open.
    WF_BADMODE = -13,     ///< The operation does not suit the file's kind or open mode.
    WF_ISOPEN = -14,      ///< The unit is already open.
    WF_NOFILE = -21,      ///< The file is missing, or cannot be opened, created or removed.
    WF_NOCREATE = -22,    ///< A line stream cannot be created.
    WF_NOTFOUND = -23,    ///< There is no such record, or no further one.
    WF_READERR = -25,     ///< A read gave fewer bytes than asked for, or malformed ones.
    WF_WRITEERR = -26,    ///< A write stored fewer bytes than asked for.
    WF_BADMAGIC = -27,    ///< The file is no binary record file.
    WF_SYNTAX = -31,      ///< A format, kind code or variable reference is malformed.
    WF_TOOSMALL = -32,    ///< The value does not fit its destination.
    WF_BADTYPE = -33,     ///< The field or record is of another type than asked for.
    WF_PASTEND = -34,     ///< A field lies beyond the end of its record.
    WF_NOMEM = -41,       ///< Memory cannot be had.
    WF_TOOLONG = -42,     ///< A text or name is too long.
    WF_UNDEFVAR = -43,    ///< A reference is undefined; the result holds a replacement for it.
    WF_UNRESOLVED = -44,  ///< A path list is left in a file name.
};
// clang-format on

/// A value, or the code that says why there is none. The code 0 means success.
template <class T, class Code = WfError>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Code error) : error_(error) { assert(error != Code{}); }

    explicit operator bool() const { return value_.has_value(); }

    /// `WF_OK` when there is a value.
    Code error() const { return error_; }

    T& operator*() & { return value_.value(); }
    const T& operator*() const& { return value_.value(); }
    T&& operator*() && { return std::move(value_).value(); }
    T* operator->() { return &value_.value(); }
    const T* operator->() const { return &value_.value(); }

    [[nodiscard]] T value_or(T otherwise) const { return value_.value_or(std::move(otherwise)); }

private:
    std::optional<T> value_;
    Code error_{};
};

}  // namespace fravel
