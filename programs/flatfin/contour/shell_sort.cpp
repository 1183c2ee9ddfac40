/*
 * Shell sort of floats in place, which repeats each exchange of keys in the companion spans; these
 * must be at least as long as the keys.
 */
#include "programs/flatfin/contour/shell_sort.hpp"

#include <utility>

namespace fravel::flatfin {
namespace {

template <class... Companions>
void shell_sort(std::span<float> keys, Companions... companions) {
    // Ten keys are sorted with gaps of 5, 2 and 1. The last pass alone guarantees the order; fewer
    // than two keys get no pass.
    for (std::size_t gap = keys.size() / 2; gap > 0; gap /= 2) {
        for (std::size_t next = gap; next < keys.size(); ++next) {
            for (std::size_t i = next; i >= gap && keys[i] <= keys[i - gap]; i -= gap) {
                std::swap(keys[i], keys[i - gap]);
                (std::swap(companions[i], companions[i - gap]), ...);
            }
        }
    }
}

}  // namespace

void trishell(std::span<float> values) {
    shell_sort(values);
}

void trishell4(std::span<float> keys, std::span<float> first, std::span<float> second,
               std::span<float> third) {
    shell_sort(keys, first, second, third);
}

}  // namespace fravel::flatfin
