#pragma once

// Sums of the first entries of a list that changes, each query and change in O(log n): a
// Fenwick tree, 1-based (entry i of the list is counted from tree[i + 1]; tree[0] is unused).

#include <bit>
#include <type_traits>
#include <vector>

namespace wordproc::prefix_sums {

// Adds `delta` to entry `index`.
template <class Sum> void add(std::vector<Sum>& tree, int index, std::type_identity_t<Sum> delta) {
    for (int i = index + 1; i < static_cast<int>(tree.size()); i += i & -i)
        tree[i] += delta;
}

// The sum of the first `count` entries.
template <class Sum> Sum prefix(const std::vector<Sum>& tree, int count) {
    Sum sum = 0;
    for (int i = count; i > 0; i -= i & -i)
        sum += tree[i];
    return sum;
}

// How many leading entries (of entries never negative) sum to no more than `value`.
template <class Sum> int search(const std::vector<Sum>& tree, std::type_identity_t<Sum> value) {
    const int n = static_cast<int>(tree.size()) - 1;
    int position = 0;
    for (int step = n > 0 ? std::bit_floor(static_cast<unsigned>(n)) : 0; step > 0; step >>= 1) {
        if (position + step <= n && tree[position + step] <= value) {
            position += step;
            value -= tree[position];
        }
    }
    return position;
}

} // namespace wordproc::prefix_sums
