#pragma once

#include "platform/io/text_file.hpp"

namespace fravel::surface {

/// Skips the lines whose first character is "#". The next read meets the first other line, or the
/// end of the file.
void sautcm(platform::TextReader& file);

}  // namespace fravel::surface
