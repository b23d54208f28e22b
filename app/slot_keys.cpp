/*
 * Forms a key by checking the slot number, then putting its letter before the name.
 */
#include "app/slot_keys.h"

#include "eng/settings.h"

namespace {
constexpr char kLetters[kSlotsWithM] = {'A', 'B', 'C', 'M'};
}

char slotLetter(int slot, int lastSlot) {
    // Keeps the index inside kLetters: with lastSlot 9, slot 5 still gives 0.
    if (lastSlot > kSlotsWithM) lastSlot = kSlotsWithM;
    if (slot < 1 || slot > lastSlot) return 0;
    return kLetters[slot - 1];
}

std::optional<std::string> slotKeyFor(int slot, std::string_view name, int lastSlot) {
    const char letter = slotLetter(slot, lastSlot);
    if (!letter) return std::nullopt;
    std::string key(1, letter);
    key += name;
    return key;
}

std::optional<std::string> slotKey(std::string_view name, int lastSlot) {
    // An unset currentSlot reads as 0, which has no letter, so no key results.
    return slotKeyFor(eng::Settings::shared().getInt("currentSlot", 0), name, lastSlot);
}
