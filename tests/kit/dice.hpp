#pragma once

#include <cstdint>
#include <random>

namespace fravel::kit {

/// The standard distributions differ from library to library; the engine does not.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}

    double between(double low, double high) {
        return low + (high - low) * static_cast<double>(engine_()) / std::mt19937::max();
    }
    bool heads() { return between(0, 1) < 0.5; }

private:
    std::mt19937 engine_;
};

}  // namespace fravel::kit
