// The saved state of a fresh install: every key the first launch writes, in
// the order it writes them, with the one call to the Java side (the device
// language request) at its place among them (the steps are in first_run.cpp).
#pragma once

// Length of a slot's gold-pot string: one digit per level 1..64 and a spare
// "0" at each end.
inline constexpr int kGoldPotStringLength = 66;

// Writes the first-run values unless "VersionA" says they were written
// already; one flush at the end.
void writeFirstRunValues();

// Writes a player slot's (1 to 3) own first values again, as erasing it
// does: lives to the end story, then the gold-pot string, in the first run's
// order. The map pages and every global key stay; no flush.
void writeSlotFirstValues(int slot);
