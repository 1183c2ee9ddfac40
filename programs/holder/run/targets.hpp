#pragma once

#include <optional>

#include "platform/io/text_file.hpp"
#include "programs/holder/collision/passes.hpp"
#include "programs/holder/run/job.hpp"
#include "programs/holder/toolpath/toolpath_file.hpp"

namespace fravel::holder {

/// The toolpath files that a job's target mode asks for. One that cannot be created fails the run.
class Targets {
public:
    /// Removes the files of an earlier check and begins the new ones.
    Targets(const Job& job, ToolpathHeader header);

    /// Runs the pass of the target mode, and closes the files.
    void write(LocationStream& path, const Judge& judge);

    /// Removes the safe toolpath, for when it only repeats the checked one.
    void remove_safe_toolpath() const;

    /// Replaces the colliding toolpath by $TMP/outil.edt with longer runs, if the job asks for it.
    void extend_colliding_toolpath() const;

private:
    const Job& job_;
    std::optional<platform::TextWriter> own_;   ///< Of the checked toolpath.
    std::optional<platform::TextWriter> next_;  ///< Of its next variant.
};

/// Creates the empty file from which the front-end learns the target mode.
void create_mode_file(const Job& job);

}  // namespace fravel::holder
