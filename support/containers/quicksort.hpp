// The system's one quicksort. Results depend on the order in which it leaves equal keys, which is
// why it is not `std::sort`: every comparison and exchange here is part of that order.
#pragma once

#include <cstddef>
#include <utility>

namespace fravel::support {

namespace detail {

template <class Key, class Exchange>
struct Quicksort {
    /// The entries from `first` to `last`, both included.
    struct Range {
        std::size_t first;
        std::size_t last;

        [[nodiscard]] std::size_t size() const { return last - first + 1; }
    };

    static constexpr std::size_t largest_insertion = 11;

    Key key;
    Exchange exchange;

    /// Recurses into the smaller part only, so the depth stays below the logarithm of the count.
    void sort(Range range) {
        while (range.size() > (range.first == 0 ? 1 : largest_insertion)) {
            auto [smaller, larger] = partition(range);
            if (larger.size() < smaller.size()) std::swap(smaller, larger);
            sort(smaller);
            range = larger;
        }
        sort_by_insertion(range);
    }

    /// Orders the first, middle and last entries, whose outer two then bound the scans.
    auto median_of_three(Range range) {
        const std::size_t middle = (range.first + range.last) / 2;
        if (key(range.first) > key(middle)) exchange(range.first, middle);
        if (key(range.last) < key(middle)) {
            exchange(middle, range.last);
            if (key(range.first) > key(middle)) exchange(range.first, middle);
        }
        return key(middle);
    }

    /// The lower part and the upper. They may share one entry, whose key is the pivot.
    std::pair<Range, Range> partition(Range range) {
        const auto pivot = median_of_three(range);
        std::size_t up = range.first;
        std::size_t down = range.last;
        while (true) {
            while (key(--down) > pivot) continue;
            while (key(++up) < pivot) continue;
            if (up >= down) return {{range.first, down}, {up, range.last}};
            exchange(up, down);
        }
    }

    void sort_by_insertion(Range range) {
        for (std::size_t next = range.first + 1; next <= range.last; ++next) {
            for (std::size_t i = next; i > range.first && key(i - 1) > key(i); --i) {
                exchange(i - 1, i);
            }
        }
    }
};

}  // namespace detail

/// Sorts entries 0 to `count` - 1 by ascending `key(i)`, through `exchange(i, j)`.
template <class Key, class Exchange>
void quicksort(std::size_t count, Key key, Exchange exchange) {
    if (count > 1) detail::Quicksort<Key, Exchange>{key, exchange}.sort({0, count - 1});
}

}  // namespace fravel::support
