// A slot's progress on the map: open worlds and doors, gold pots and
// totals, the door pictures of each world, and the stored map place.
#include "map_fixture.h"

namespace {

int openWorldDoors(const WorldLevelScene* map) {
    int open = 0;
    for (const auto& door : map->worldDoors) open += !door->lockSprite->isVisible();
    return open;
}

int openLevelDoors(const WorldLevelScene* map) {
    int open = 0;
    for (const auto& door : map->levelDoors) open += door->doorState == LevelSprite::kOpen;
    return open;
}

TEST_F(MapTest, ReachedLevelsUnlockWorldsAndDoors) {
    const struct {
        int reached;
        int highestWorld, levelInWorld;
        int openWorlds;
        int shownWorld, openDoors;  // the level map the slot continues on
    } cases[] = {
        {1, 1, 1, 1, 1, 1}, {8, 1, 8, 1, 1, 8}, {9, 2, 1, 2, 2, 1}, {16, 2, 8, 2, 2, 8}, {64, 8, 8, 8, 8, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reached);
        eng::Director::reset();
        WorldLevelScene* map = continueAt(c.reached);
        ASSERT_TRUE(map);
        EXPECT_EQ(map->reachedLevel, c.reached);
        EXPECT_EQ(map->currentWorld, c.shownWorld);
        EXPECT_EQ(openLevelDoors(map), c.openDoors);
        EXPECT_EQ(openWorldDoors(map), c.openWorlds);
        map->calcWorldLevel();
        EXPECT_EQ(map->highestWorld, c.highestWorld);
        EXPECT_EQ(map->highestLevelInWorld, c.levelInWorld);
        // Door numbers over every door; locked doors show the lock and no pots.
        for (int t = 1; t <= 8; ++t) {
            LevelSprite* door = map->levelDoor(t);
            EXPECT_EQ(door->worldLabel->string(), std::to_string(c.shownWorld));
            EXPECT_EQ(door->doorLabel->string(), std::to_string(t));
            EXPECT_EQ(door->lockSprite->isVisible(), t > c.openDoors) << "door " << t;
        }
    }
}

TEST_F(MapTest, WorldsBelowTheHighestHaveEveryDoorOpen) {
    setInt("AtempLevel", 20);
    WorldLevelScene* map = open(1);
    map->currentWorld = 1;
    map->setLevels();
    EXPECT_EQ(openLevelDoors(map), 8);
    map->currentWorld = 3;
    map->setLevels();
    EXPECT_EQ(openLevelDoors(map), 4);
}

// A world the slot has not reached opens no door, also when the reached
// level is the guardian level just below it.
TEST_F(MapTest, LevelsOfAWorldAboveTheHighestStayLocked) {
    const struct {
        int reached, world;
    } cases[] = {{16, 3}, {9, 3}, {8, 2}, {1, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reached << " world " << c.world);
        eng::Director::reset();
        WorldLevelScene* map = continueAt(c.reached);
        map->currentWorld = c.world;
        map->setLevels();
        EXPECT_EQ(map->highestLevelInWorld, 0);
        EXPECT_EQ(openLevelDoors(map), 0);
        // A tap on its first door only says it is locked.
        audio->clear();
        map->levelLayer->setPositionX(5.f);
        tap(centreOf(map->levelDoor(1)));
        EXPECT_EQ(played(), std::vector<std::string>{"WorldLocked.ogg"});
        EXPECT_EQ(getInt("currentLevel"), 1);
    }
}

TEST_F(MapTest, GoldPotsAndWorldTotalsComeFromTheGoldString) {
    std::string gold(66, '0');
    gold[1] = '2';   // world 1, door 1
    gold[8] = '3';   // world 1, door 8
    gold[9] = '3';   // world 2, door 1
    gold[10] = '1';  // world 2, door 2
    gold[17] = '3';  // world 3, not reached
    set("AGoldtoepfe", gold);
    WorldLevelScene* map = continueAt(12);
    ASSERT_EQ(map->currentWorld, 2);
    EXPECT_EQ(map->levelDoor(1)->goldPots[0]->opacity(), 255);
    EXPECT_EQ(map->levelDoor(1)->goldPots[2]->opacity(), 255);
    EXPECT_EQ(map->levelDoor(2)->goldPots[0]->opacity(), 255);
    EXPECT_EQ(map->levelDoor(2)->goldPots[1]->opacity(), 100);
    EXPECT_EQ(map->levelDoor(3)->goldPots[0]->opacity(), 100);
    EXPECT_EQ(map->levelDoor(5)->goldPots[0]->opacity(), 0) << "locked";

    // Each world counts its own eight levels; locked worlds keep "0" hidden.
    EXPECT_EQ(map->worldDoors[0]->goldLabel->string(), "5");
    EXPECT_EQ(map->worldDoors[1]->goldLabel->string(), "4");
    EXPECT_EQ(map->worldDoors[2]->goldLabel->string(), "0");
    EXPECT_TRUE(map->worldDoors[1]->goldLabel->isVisible());
    EXPECT_TRUE(map->worldDoors[1]->potIcon->isVisible());
    EXPECT_FALSE(map->worldDoors[2]->goldLabel->isVisible());
    EXPECT_TRUE(map->worldDoors[2]->lockSprite->isVisible());
}

TEST_F(MapTest, AShortOrDamagedGoldStringCountsNoPots) {
    set("AGoldtoepfe", std::string("0x3"));
    WorldLevelScene* map = continueAt(12);
    EXPECT_EQ(map->worldDoors[0]->goldLabel->string(), "3");
    EXPECT_EQ(map->worldDoors[1]->goldLabel->string(), "0");
    EXPECT_EQ(map->levelDoor(1)->goldPots[0]->opacity(), 100);
}

TEST_F(MapTest, EachWorldGivesItsLevelDoorsTheirPictures) {
    const int pictures[8][8] = {
        {1, 1, 4, 8, 1, 4, 1, 1}, {2, 2, 6, 8, 2, 6, 2, 2}, {3, 3, 4, 8, 3, 4, 3, 3}, {1, 4, 4, 8, 4, 7, 1, 4},
        {5, 5, 4, 8, 5, 4, 5, 5}, {2, 6, 6, 8, 6, 6, 2, 6}, {7, 7, 4, 8, 7, 4, 7, 7}, {1, 2, 4, 8, 3, 5, 7, 9},
    };
    WorldLevelScene* map = continueAt(64);
    for (int w = 1; w <= 8; ++w) {
        map->currentWorld = w;
        map->setLevels();
        for (int t = 1; t <= 8; ++t)
            EXPECT_TRUE(shows(map->levelDoor(t), eng::format("World%02d_LevelDoor.png", pictures[w - 1][t - 1])))
                << "world " << w << " door " << t;
    }
    // A world outside 1..8 leaves the pictures.
    map->currentWorld = 9;
    map->setLevelDoors();
    EXPECT_TRUE(shows(map->levelDoor(8), "World09_LevelDoor.png"));
}

TEST_F(MapTest, TheMapPlaceIsStoredPerSlotWithTheIslandAsWorldEight) {
    WorldLevelScene* map = continueAt(30);
    const struct {
        int slot, world, page;
        const char* worldKey;
        int storedWorld;
    } cases[] = {{1, 9, 2, "AWorldState", 8}, {2, 5, 1, "BWorldState", 5}, {3, 2, 2, "CWorldState", 2}};
    for (const auto& c : cases) {
        setInt("currentSlot", c.slot);
        map->currentWorld = c.world;
        map->currentPage = c.page;
        map->saveState();
        EXPECT_EQ(storedInt(c.worldKey), c.storedWorld) << c.slot;
        EXPECT_EQ(storedInt(std::string(1, c.worldKey[0]) + "LevelState"), c.page) << c.slot;
    }
    // Slot M reads its keys but never stores the map's place.
    setInt("currentSlot", 4);
    setInt("MtempLevel", 40);
    map->currentWorld = 6;
    map->saveState();
    EXPECT_EQ(storedInt("MWorldState"), -12345);
    map->setWorlds();
    EXPECT_EQ(map->reachedLevel, 40);
}

}  // namespace
