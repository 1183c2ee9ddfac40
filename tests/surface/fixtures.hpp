#pragma once

#include <functional>
#include <numbers>
#include <ostream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/io/stop.hpp"
#include "surface/files/lines.hpp"
#include "surface/files/srflire.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/loaded_shapes.hpp"
#include "tests/kit/scratch.hpp"
#include "tests/kit/surface_text.hpp"

namespace fravel::surface {

using namespace kit;
using std::numbers::pi;
using testing::HasSubstr;

/// What 32-bit poles and results keep of coordinates up to about 100.
inline constexpr double rounding = 3e-5;

inline testing::AssertionResult near(Vec3d actual, Vec3d expected, double tolerance = rounding) {
    if (distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is "
           << distance(actual, expected) << " from (" << expected.x << ", " << expected.y << ", "
           << expected.z << ")";
}

/// Visits a grid over the box, borders included, row by row.
inline void for_grid(const ParameterBox& box, const std::function<void(double, double)>& visit) {
    for (int j = 0; j <= 11; ++j) {
        for (int i = 0; i <= 13; ++i) visit(box.u.at(i / 13.0), box.v.at(j / 11.0));
    }
}

inline StoreSurface read_store_surface(const std::string& text) {
    platform::TextReader file = reader_of(text);
    const EntityHeader header = li15(file).value();
    return lisrfa(file, header.type, header.value);
}

class InScratch : public testing::Test {
protected:
    /// What `body` prints when it stops the program, on both streams; "" when it returns.
    [[nodiscard]] std::string stop_message(const std::function<void()>& body) const {
        const Outcome outcome = scratch.run_forked([&body] {
            body();
            throw platform::Stop{returned};
        });
        EXPECT_GE(outcome.exit_code, 0) << outcome.err;
        return outcome.exit_code == returned ? "" : outcome.out + outcome.err;
    }

    static constexpr int returned = 77;
    Scratch scratch;
};

}  // namespace fravel::surface
