// The slot snapshot: the slot's counters copied into the overlay when it is
// built, and back (with the lifetime totals and the level to play next) when
// the player leaves the level.
#include <optional>
#include <string>

#include "app/slot_keys.h"
#include "eng/log.h"
#include "eng/settings.h"
#include "level_ui/game_gui.h"

// Copies the current slot's counters between the settings store and the overlay's fields: resetAll
// loads them, saveToUserDefaults writes them back. Keys named per slot hold the run, while plain
// keys such as "Coins" are shared by the slots. Loading has to come first, because saving
// overwrites the shared totals with whatever the fields hold.
void gameGUI::resetAll() {
    eng::Settings& settings = eng::Settings::shared();
    const int slot = settings.getInt("currentSlot", 0);
    auto key = [slot](const char* name) { return slotKeyFor(slot, name, kSlotsWithM); };

    // One name is tested for the whole group; without a key for this slot the fields keep their
    // values.
    if (key("tempLifes")) {
        lives = settings.getInt(*key("tempLifes"), 0);
        if (slot == 2) eng::log("iLevel: %d", levelNumber);
        shownScore = settings.getInt(*key("tempPoints"), 0);
        coins = settings.getInt(*key("tempCoins"), 0);
        health = settings.getInt(*key("tempState"), 0);
        zapfen = settings.getInt(*key("tempZapfen"), 0);
        checkPoint = settings.getInt(*key("tempCheck"), 0);
        topfA = settings.getBool(*key("tempTopfA"), false);
        topfB = settings.getBool(*key("tempTopfB"), false);
        topfC = settings.getBool(*key("tempTopfC"), false);
    }

    levelNumber = settings.getInt("currentLevel", 0);
    coinTotal = settings.getInt("Coins", 0);
    kills = settings.getInt("Kills", 0);
    steine = settings.getInt("Steine", 0);
    items = settings.getInt("Items", 0);

    // Both scores start equal, even when no slot values were read.
    score = shownScore;
}

void gameGUI::saveToUserDefaults() {
    eng::Settings& settings = eng::Settings::shared();

    shownScore = score;
    // Winning level 64 raises the number past the last level.
    if (levelNumber > 64) levelNumber = 64;

    const int slot = settings.getInt("currentSlot", 0);
    auto key = [slot](const char* name) { return slotKeyFor(slot, name, kSlotsWithM); };
    if (key("tempLifes")) {
        settings.setInt(*key("tempLifes"), lives);
        settings.setInt(*key("tempPoints"), shownScore);
        settings.setInt(*key("tempCoins"), coins);
        // The slot's level only rises, so replaying level 5 after reaching 12 leaves 12 stored.
        if (settings.getInt(*key("tempLevel"), 0) < levelNumber) settings.setInt(*key("tempLevel"), levelNumber);
        settings.setInt(*key("tempCheck"), checkPoint);
        settings.setInt(*key("tempState"), health);
        settings.setInt(*key("tempZapfen"), zapfen);
        settings.setBool(*key("tempTopfA"), topfA);
        settings.setBool(*key("tempTopfB"), topfB);
        settings.setBool(*key("tempTopfC"), topfC);
    }

    // These two are bests across slots, raised but never lowered.
    if (settings.getInt("Points", 0) < shownScore) settings.setInt("Points", shownScore);
    if (settings.getInt("Levels", 0) < levelNumber) settings.setInt("Levels", levelNumber);

    settings.setInt("Coins", coinTotal);
    settings.setInt("Kills", kills);
    settings.setInt("Steine", steine);
    settings.setInt("Items", items);

    // The won screen raised the number; only Next plays it.
    if (levelWon && !nextPressed && levelNumber != 64) levelNumber -= 1;

    // After winning level 12 the number is 13: the records above keep 13, but leaving without Next
    // stores 12 here. Lowering it earlier would lose the unlocked level.
    settings.setInt("currentLevel", levelNumber);
    settings.flush();
}
