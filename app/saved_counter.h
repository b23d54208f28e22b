// Counters that start from the save (the slot's score, lives, coins, health
// and pine cones; the lifetime totals) hold whatever the file gave them, up to
// the integer limit. Every change to one goes through here and stops at the
// limit instead of wrapping.
#pragma once

#include <climits>

inline int addToCounter(int counter, int amount) {
    int sum = 0;
    if (!__builtin_add_overflow(counter, amount, &sum)) return sum;
    return amount > 0 ? INT_MAX : INT_MIN;
}
