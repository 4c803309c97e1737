// The classic C library generator: values 0 .. 32767, a fixed sequence per seed.
// Method: the linear congruential example of the ISO C standard (Kernighan and Ritchie 1988).
#pragma once

#include <cstdint>

namespace polyfold {

class ClassicRandom {
public:
    static constexpr int maxValue = 32767;

    explicit ClassicRandom(std::uint32_t seed = 1) : state_(seed) {}
    void seed(std::uint32_t seed) { state_ = seed; }

    int next()
    {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<int>((state_ / 65536u) % 32768u);
    }

private:
    std::uint32_t state_;
};

} // namespace polyfold
