#pragma once

#include <string_view>

#include "platform/io/text_file.hpp"

namespace fravel::holder {

/// Copies the toolpath file of that name, so that besides its runs (the locations without the
/// break code) the path is also cut for `overlap` before and after each. Where an overlap ends
/// inside a move, a location is inserted. A toolpath without a move yields only its header.
///
/// Throws `UnreadableLine`, or `IoError` when the file cannot be opened.
void extend_colliding_runs(std::string_view name, platform::TextWriter& output, double overlap);

}  // namespace fravel::holder
