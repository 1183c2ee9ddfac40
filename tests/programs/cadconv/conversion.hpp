// Running the real program, and reading what it wrote through the surface library.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/space/vec.hpp"
#include "surface/shapes/entity.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::cadconv {

/// What `remont` prints.
inline const std::string cursor_up = " \x1b[2A\n";

/// The contents of a file of the data folder.
[[nodiscard]] std::string data_file(std::string_view name);

/// The text with the first `from`, which must be there, replaced.
[[nodiscard]] std::string replaced(std::string text, std::string_view from, std::string_view to);

/// An entity of a surface file.
struct Entity {
    surface::EntityHeader header;
    std::function<Vec3d(double, double)> at;  ///< By fractions of the parameter ranges.
    Polyline3 points;                         ///< A polyline's points, or a planar face's normal.
};

[[nodiscard]] std::vector<Entity> read_entities(const std::string& name);

class Conversion : public testing::Test {
protected:
    /// Runs the program under the flag of that extension, with the answers on its console.
    kit::Outcome run(std::string_view flag, std::string_view answers,
                     kit::RunOptions options = {}) const;

    /// The same, on an input file "in" that holds the text.
    kit::Outcome convert(std::string_view flag, std::string_view text,
                         std::string_view answers) const;

    virtual kit::Outcome start(const kit::RunOptions& options) const {
        return scratch.run("cadconv", options);
    }

    kit::Scratch scratch;
};

}  // namespace fravel::cadconv
