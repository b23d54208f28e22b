/*
 * Reads, raises and sums single digits of a text indexed by level number. Raising and summing both
 * read through goldPotsOf(), so a short text or a stray character counts as 0 for them too.
 */
#include "app/gold_pots.h"

namespace {
constexpr int kFirstLevel = 1;
constexpr int kLastLevel = 64;
}  // namespace

int goldPotsOf(const std::string& pots, int level) {
    if (level < 0 || static_cast<size_t>(level) >= pots.size()) return 0;
    const char c = pots[static_cast<size_t>(level)];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

std::string withGoldPots(std::string pots, int level, int taken) {
    // The limit of 9 keeps a count to one character: '0' + 10 would already be ':', which reads
    // back as 0.
    if (level < 0 || static_cast<size_t>(level) >= pots.size() || taken < 0 || taken > 9) return pots;
    if (goldPotsOf(pots, level) < taken) pots[static_cast<size_t>(level)] = static_cast<char>('0' + taken);
    return pots;
}

int goldPotTotal(const std::string& pots) {
    int total = 0;
    for (int level = kFirstLevel; level <= kLastLevel; ++level) total += goldPotsOf(pots, level);
    return total;
}
