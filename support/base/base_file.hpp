#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/diagnostics/error_codes.hpp"
#include "foundation/records/fichbin.hpp"

namespace fravel::support {

enum class BaseOpenMode {
    read = 1,    ///< Existing files only.
    update = 3,  ///< Missing files are created.
};

/// The base's own error code, 1: a file is missing in read mode, a record lies beyond the last
/// entity, or an entity's kind is unknown.
inline constexpr WfError GB_REFUSED{1};

/// One of the six files of the surface base: numbered records of reals.
class BaseFile {
public:
    /// `name` is the file's name in the work zone, `format` that of its records.
    BaseFile(std::string_view name, std::string_view format) : name_(name), format_(format) {}

    WfError open(BaseOpenMode mode);

    /// Does nothing when the file is not open.
    WfError close();

    WfError read(int record, std::span<float> values);
    WfError write(int record, std::span<const float> values);

    [[nodiscard]] bool is_open() const { return unit_.has_value(); }
    [[nodiscard]] bool is_writable() const { return is_open() && mode_ == BaseOpenMode::update; }
    [[nodiscard]] int unit_number() const { return unit_ ? unit_->number() : 0; }

    /// The records that the open file holds, whatever the header of the base says.
    [[nodiscard]] int stored() const { return stored_; }

    /// The expanded name.
    [[nodiscard]] std::string path() const;

private:
    std::string_view name_;
    std::string_view format_;
    std::optional<foundation::Unit> unit_;
    BaseOpenMode mode_ = BaseOpenMode::read;
    int stored_ = 0;
};

}  // namespace fravel::support
