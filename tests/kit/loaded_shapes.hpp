// The known shapes of `shapes.hpp`, handed to the surface library without a program in between.
#pragma once

#include <string>

#include "platform/io/text_file.hpp"
#include "surface/evaluation/calpo.hpp"
#include "tests/kit/shapes.hpp"

namespace fravel::kit {

/// The text as the file "input.frv" of the current directory, open for reading.
[[nodiscard]] platform::TextReader reader_of(const std::string& text);

/// Makes the surface current, by way of a file in the current directory.
void load_nurbs(surface::CurrentSurface& current, const Nurbs& nurbs,
                const surface::TrimTransform& trim = {});

}  // namespace fravel::kit
