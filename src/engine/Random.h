#pragma once
#include <cstdint>

namespace qm {

// splitmix64, so a seed fixes every draw on every machine.
class Random {
public:
    explicit Random(uint64_t seed = 0) : state(seed) {}
    void Seed(uint64_t seed) { state = seed; }
    // What Seed would take to draw the same numbers from here on.
    uint64_t State() const { return state; }
    uint64_t Next() {
        state += 0x9E3779B97F4A7C15ull;
        uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi); lo when the range is empty.
    int Range(int lo, int hi) {
        if (hi <= lo) return lo;
        return lo + static_cast<int>(((Next() >> 32) * static_cast<uint64_t>(hi - lo)) >> 32);
    }

private:
    uint64_t state;
};

}  // namespace qm
