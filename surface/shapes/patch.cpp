#include "surface/shapes/patch.hpp"

namespace fravel::surface {

Patch transposed(const Patch& patch) {
    Patch result{patch.type, patch.second_count, patch.first_count};
    result.poles.reserve(patch.poles.size());
    for (int first = 0; first < patch.first_count; ++first) {
        for (int second = 0; second < patch.second_count; ++second) {
            result.poles.push_back(patch.pole(first, second));
        }
    }
    return result;
}

}  // namespace fravel::surface
