// The slot's gold-pot string ("AGoldtoepfe" ...): one character per level,
// at the index of the level number (1 to 64), the best number of gold pots
// ever taken there as a digit "0" to "3"; indices 0 and 65 belong to no
// level. Its first value is kGoldPotStringLength zeros (app/first_run.h).
#pragma once

#include <string>

// The digit of `level`; a character that is missing or no digit counts as 0.
int goldPotsOf(const std::string& pots, int level);

// The string with `level` raised to `taken` pots if that is more than it
// holds. The length never changes: a level beyond the string is not stored.
std::string withGoldPots(std::string pots, int level, int taken);

// The slot's total: the digits of levels 1 to 64 (0 to 192).
int goldPotTotal(const std::string& pots);
