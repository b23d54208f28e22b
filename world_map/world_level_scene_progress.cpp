// The slot's progress on the map: which worlds and level doors are open,
// their gold pots and totals, the door pictures of each world, and the
// world and page the map reopens on.
#include <algorithm>
#include <string>

#include "app/gold_pots.h"
#include "app/slot_keys.h"
#include "eng/log.h"
#include "eng/settings.h"
#include "world_map/world_level_scene.h"

namespace {

// The picture N ("World0N_LevelDoor.png") of level doors 1-8, by world.
// Door 4 always shows picture 8; world 8 has a picture of its own per door.
constexpr int kDoorPictures[WorldLevelScene::kWorlds][WorldLevelScene::kDoorsPerWorld] = {
    {1, 1, 4, 8, 1, 4, 1, 1}, {2, 2, 6, 8, 2, 6, 2, 2}, {3, 3, 4, 8, 3, 4, 3, 3}, {1, 4, 4, 8, 4, 7, 1, 4},
    {5, 5, 4, 8, 5, 4, 5, 5}, {2, 6, 6, 8, 6, 6, 2, 6}, {7, 7, 4, 8, 7, 4, 7, 7}, {1, 2, 4, 8, 3, 5, 7, 9},
};

// The first level of world w is 8 (w - 1) + 1.
int firstLevelOf(int world) { return 8 * (world - 1) + 1; }

// Reads the slot's highest level into reachedLevel and returns its gold
// string; a slot outside 1..4 reads nothing and gives an empty string.
std::string readSlot(int& reachedLevel) {
    eng::Settings& settings = eng::Settings::shared();
    const auto levelKey = slotKey("tempLevel");
    if (!levelKey) return {};
    reachedLevel = settings.getInt(*levelKey, 0);
    return settings.getString(*slotKey("Goldtoepfe"), "");
}

}  // namespace

void WorldLevelScene::calcWorldLevel() {
    const int level = reachedLevel;
    if (level % 8 == 0) {
        highestWorld = level / 8;
        highestLevelInWorld = 8;
    } else {
        highestWorld = level / 8 + 1;
        highestLevelInWorld = level % 8;
    }
}

void WorldLevelScene::setWorlds() {
    const std::string gold = readSlot(reachedLevel);
    calcWorldLevel();
    // A stored level beyond the last world opens no more doors than there are.
    const int open = std::min(highestWorld, kWorlds);
    for (int w = 1; w <= open; ++w) worldDoors[w - 1]->setDisplayFrameWithName(eng::format("World%02d_WorldDoor.png", w));
    for (int w = 1; w <= open; ++w) {
        int total = 0;
        for (int level = firstLevelOf(w); level < firstLevelOf(w + 1); ++level) total += goldPotsOf(gold, level);
        WorldSprite* door = worldDoors[w - 1].get();
        door->goldLabel->setString(eng::format("%d", total));
        door->lockSprite->setVisible(false);
        door->goldLabel->setVisible(true);
        door->potIcon->setVisible(true);
    }
}

void WorldLevelScene::setLevels() {
    const std::string gold = readSlot(reachedLevel);
    highestWorld = reachedLevel / 8 + 1;
    if (highestWorld == currentWorld)
        calcWorldLevel();
    else
        highestLevelInWorld = 8;
    // A world above the highest reached one opens nothing (the world of a
    // multiple of 8 is one below reachedLevel / 8 + 1).
    if (currentWorld > highestWorld) highestLevelInWorld = 0;

    for (int t = 1; t <= kDoorsPerWorld; ++t) {
        LevelSprite* door = levelDoors[t - 1].get();
        door->setUnlock(LevelSprite::kLocked);
        door->worldLabel->setString(eng::format("%d", currentWorld));
        door->doorLabel->setString(eng::format("%d", door->tag()));
    }
    const int open = std::min(highestLevelInWorld, kDoorsPerWorld);
    for (int i = 0; i < open; ++i) {
        LevelSprite* door = levelDoors[i].get();
        door->setUnlock(LevelSprite::kOpen);
        door->setGold(goldPotsOf(gold, firstLevelOf(currentWorld) + i));
    }
    setLevelDoors();
}

void WorldLevelScene::setLevelDoors() {
    if (currentWorld < 1 || currentWorld > kWorlds) return;
    for (int t = 0; t < kDoorsPerWorld; ++t)
        levelDoors[t]->setDisplayFrameWithName(
            eng::format("World%02d_LevelDoor.png", kDoorPictures[currentWorld - 1][t]));
}

void WorldLevelScene::saveState() {
    eng::Settings& settings = eng::Settings::shared();
    // Slot M never stores the map's place.
    if (auto key = slotKey("WorldState", kPlayerSlots)) {
        settings.setInt(*key, currentWorld == kIslandPage ? kWorlds : currentWorld);
        settings.setInt(*slotKey("LevelState", kPlayerSlots), currentPage);
    }
    settings.flush();
}
