/*
 * Provides random numbers from one shared generator, seeded from the clock on first use;
 * seedRandom makes the sequence repeatable.
 */
#include "eng/random.h"

#include <chrono>
#include <random>

namespace eng {

namespace {

std::mt19937& generator() {
    static std::mt19937 g(static_cast<uint32_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return g;
}

}  // namespace

uint32_t random() { return static_cast<uint32_t>(generator()()); }

// Keeps the top 24 bits, which a float holds exactly: the largest result is 16777215 / 16777216,
// so 1 is never returned.
float random01() { return static_cast<float>(random() >> 8) * (1.f / 16777216.f); }

void seedRandom(uint32_t seed) { generator().seed(seed); }

}  // namespace eng
