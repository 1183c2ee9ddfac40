#include "programs/holder/run/targets.hpp"

#include <string>
#include <utility>

#include "foundation/names/crenom.hpp"
#include "foundation/names/forfile.hpp"
#include "platform/io/text.hpp"
#include "platform/os/console.hpp"
#include "platform/os/filesystem.hpp"
#include "programs/holder/run/failure.hpp"
#include "programs/holder/toolpath/extension.hpp"

namespace fravel::holder {
namespace {

using platform::TextWriter;

std::string edited_file(int toolpath) {
    return foundation::crenom_path(toolpath, ".edt");
}

/// A file that stayed would be taken for a result of this run, as one of an earlier run or as one
/// that this run meant to take back: a delete that fails for any reason but a missing file stops
/// the run. Only the delete can tell why: a file that waits for its deletion seems missing to
/// every later question on Windows, and stays until the last of its holders closes it.
void remove_edited_file(int toolpath) {
    const std::string name = edited_file(toolpath);
    if (platform::remove_file_telling_why(name) == platform::Removal::refused) {
        fail(toolpath, cannot_delete_toolpath, name);
    }
}

TextWriter create(const std::string& name, int toolpath, const Failure& failure) {
    std::optional<TextWriter> file = TextWriter::create(name);
    if (!file) fail(toolpath, failure, name);
    return std::move(*file);
}

TextWriter begin_edited_file(int toolpath, const ToolpathHeader& header) {
    TextWriter file = create(edited_file(toolpath), toolpath, cannot_create_toolpath);
    write_header(file, header);
    return file;
}

}  // namespace

Targets::Targets(const Job& job, ToolpathHeader header) : job_(job) {
    remove_edited_file(job.toolpath);
    remove_edited_file(job.target_toolpath());
    header.swap = 0;
    if (job.mode != TargetMode::detect) own_ = begin_edited_file(job.toolpath, header);
    if (job.mode == TargetMode::both) next_ = begin_edited_file(job.target_toolpath(), header);
}

void Targets::write(LocationStream& path, const Judge& judge) {
    switch (job_.mode) {
        case TargetMode::safe: write_safe_toolpath(path, judge, *own_); break;
        case TargetMode::colliding: write_colliding_toolpath(path, judge, *own_); break;
        case TargetMode::both: write_both_toolpaths(path, judge, *own_, *next_); break;
        default: detect_only(path, judge);
    }
    if (next_) next_->close();
    if (own_) own_->close();
}

void Targets::remove_safe_toolpath() const {
    if (job_.mode == TargetMode::safe || job_.mode == TargetMode::both) {
        remove_edited_file(job_.toolpath);
    }
}

void Targets::extend_colliding_toolpath() const {
    const bool has_colliding_toolpath =
        job_.mode == TargetMode::colliding || job_.mode == TargetMode::both;
    if (!has_colliding_toolpath || job_.overlap <= 0) return;

    const int colliding = job_.mode == TargetMode::both ? job_.target_toolpath() : job_.toolpath;
    TextWriter extended = create(foundation::ff_resolve_f("$TMP/outil.edt").text,
                                 job_.target_toolpath(), cannot_create_toolpath);
    platform::console_line(platform::format_text("*** EXTENDING THE NEGATIVE TOOLPATH BY %.1fmm...",
                                                 job_.scale_out(job_.overlap)));
    platform::console_flush();
    extend_colliding_runs(edited_file(colliding), extended, job_.overlap);
    extended.close();
    remove_edited_file(colliding);
}

void create_mode_file(const Job& job) {
    const std::string name =
        foundation::ff_resolve_f(platform::format_text("$TMP/mode.%d", job.mode)).text;
    create(name, job.toolpath, cannot_create_mode_file).close();
}

}  // namespace fravel::holder
