/*
 * Exchanges two values through a temporary copy, so T must be copyable.
 */
#pragma once

namespace common {

template <typename T>
void SwapValues(T& first, T& second) {
    T copy = first;
    first = second;
    second = copy;
}

}  // namespace common
