// The engine's one random source, used for every random choice of the game.
// Seeded from the clock on first use unless a test seeds it.
#pragma once

#include <cstdint>

namespace eng {

// A uniform 32-bit value.
uint32_t random();
// A uniform value in [0, 1).
float random01();
// Makes the sequence repeatable.
void seedRandom(uint32_t seed);

}  // namespace eng
