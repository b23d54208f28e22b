// Per-slot settings keys: the slot letter followed by a fixed name
// ("AtempLifes", "BWorldState", "CGoldtoepfe" ...). Every reader and writer
// of a slot's values forms its key here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Highest slot number a caller accepts. Slots 1 to 3 are the player's; the
// fourth ("M") has keys but nothing selects it.
inline constexpr int kSlotsWithM = 4;
inline constexpr int kPlayerSlots = 3;

// The letter of a slot number, or 0 outside 1..lastSlot.
char slotLetter(int slot, int lastSlot = kSlotsWithM);

// The key of `name` for `slot`; none when the slot is outside 1..lastSlot,
// and the caller then leaves the value unread or unwritten.
std::optional<std::string> slotKeyFor(int slot, std::string_view name, int lastSlot = kSlotsWithM);

// Same for the slot in use ("currentSlot" of the settings store).
std::optional<std::string> slotKey(std::string_view name, int lastSlot = kSlotsWithM);
