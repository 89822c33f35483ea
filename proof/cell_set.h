// The search's cells: a hash that mixes a value into a key, the cell a
// coordinate falls in, and a set of 64-bit cell keys by open addressing. The
// solver and the kind search both merge states by them.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

inline uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0xff51afd7ed558ccdull;
    return h ^ (h >> 29);
}

inline int64_t CellOf(double value, double cell) { return int64_t(std::floor(value / cell)); }

// A set of 64-bit keys by open addressing (0 is never stored; a key of 0
// becomes 1).
struct CellSet {
    std::vector<uint64_t> slots = std::vector<uint64_t>(1 << 12, 0);
    size_t used = 0;

    static uint64_t Stored(uint64_t key) { return key ? key : 1; }

    bool Contains(uint64_t key) const {
        key = Stored(key);
        size_t mask = slots.size() - 1;
        for (size_t i = size_t(key) & mask;; i = (i + 1) & mask) {
            if (slots[i] == key) return true;
            if (slots[i] == 0) return false;
        }
    }

    void Clear() {
        if (used) std::fill(slots.begin(), slots.end(), 0);
        used = 0;
    }

    bool Insert(uint64_t key) {
        key = Stored(key);
        if ((used + 1) * 2 > slots.size()) Grow();
        size_t mask = slots.size() - 1;
        for (size_t i = size_t(key) & mask;; i = (i + 1) & mask) {
            if (slots[i] == key) return false;
            if (slots[i] == 0) {
                slots[i] = key;
                ++used;
                return true;
            }
        }
    }

    void Grow() {
        std::vector<uint64_t> old(slots.size() * 2, 0);
        old.swap(slots);
        used = 0;
        for (uint64_t key : old)
            if (key) Insert(key);
    }
};
