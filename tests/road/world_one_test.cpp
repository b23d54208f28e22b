// The whole of world 1 from the first launch, headless: the title, slot 1,
// the map with the opening comic, the levels one after another by Next,
// each won by its route, the guardian level and the comic after it, then
// the map, the world map and the title by the back key. What each won screen
// counted is a golden record (MB_PRINT_ROAD=1 prints it); the slot's values
// read back from the settings file at the end follow from it.
#include <cstdio>
#include <cstdlib>

#include "app/gold_pots.h"
#include "menu/menu_scene.h"
#include "road_fixture.h"
#include "world_map/story_layer.h"

namespace road_test {
namespace {

struct Won {
    int level, frames, held, timeLeft, score, coins, pots, lives, health, cones, kills, comic;
};

// clang-format off
const Won kWorldOne[] = {
    // level frames held time   score coins pots lives health cones kills comic
    {1, 3506, 125, 199,  56001, 28, 3,  6, 3,  7, 1, 0},
    {2, 3327,   0, 199, 108401, 49, 3,  7, 3,  7, 1, 0},
    {3, 2965,   0, 205, 157420, 64, 3,  8, 3,  7, 1, 0},
    {4, 3207,   0, 201, 215093,  2, 3, 10, 3,  7, 1, 0},
    {5, 3031,   0, 204, 263789, 15, 3, 11, 3,  7, 2, 0},
    {6, 3312,   0, 250, 315864, 20, 3, 12, 3,  7, 3, 0},
    {7, 3598,   0, 195, 370018, 43, 3, 13, 3,  9, 4, 0},
    {8, 4677,   0, 177, 429515, 76, 3, 14, 3, 10, 4, 2},
};
// clang-format on

void print(const road::LevelResult& r) {
    std::printf("    {%d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d},\n", r.level, r.frames, r.heldFrames, r.timeLeft,
                r.score, r.coins, r.pots, r.lives, r.health, r.cones, r.kills, r.comic);
}

void expectWon(const road::LevelResult& r, const Won& w) {
    SCOPED_TRACE("level " + std::to_string(w.level));
    EXPECT_EQ(r.level, w.level);
    EXPECT_EQ(r.frames, w.frames);
    EXPECT_EQ(r.heldFrames, w.held);
    EXPECT_EQ(r.timeLeft, w.timeLeft);
    EXPECT_EQ(r.score, w.score);
    EXPECT_EQ(r.coins, w.coins);
    EXPECT_EQ(r.pots, w.pots);
    EXPECT_EQ(r.lives, w.lives);
    EXPECT_EQ(r.health, w.health);
    EXPECT_EQ(r.cones, w.cones);
    EXPECT_EQ(r.kills, w.kills);
    EXPECT_EQ(r.comic, w.comic);
}

TEST_F(RoadTest, FirstLaunchPlaysWorldOneThroughItsGuardianAndBackToTheTitle) {
    const bool printing = std::getenv("MB_PRINT_ROAD") != nullptr;
    ASSERT_TRUE(launch()) << game.error();
    ASSERT_TRUE(game.tapToStart()) << game.error();
    ASSERT_TRUE(game.startSlot(1)) << game.error();
    ASSERT_TRUE(game.closeComic()) << game.error();
    ASSERT_TRUE(game.openWorld(1)) << game.error();
    ASSERT_TRUE(game.openLevel(1)) << game.error();

    std::vector<road::LevelResult> played;
    for (int level = 1; level <= 8; ++level) {
        road::LevelResult r;
        const bool won = game.playLevel(r);
        if (printing) print(r);
        ASSERT_TRUE(won) << game.error();
        played.push_back(r);
        {
            // The won screen's records are written at the win.
            SCOPED_TRACE("level " + std::to_string(level) + " won");
            const auto s = game.storedSettings();
            EXPECT_EQ(goldPotsOf(s->getString("AGoldtoepfe", ""), level), r.pots);
            EXPECT_EQ(s->getInt("AtempLevel", 0), level) << "the next is reached once the level is left";
        }
        if (level < 8) {
            ASSERT_TRUE(game.next()) << game.error();
            const road::SlotValues slot = game.storedSlot();
            SCOPED_TRACE("Next after level " + std::to_string(level));
            EXPECT_EQ(slot.level, level + 1);
            EXPECT_EQ(slot.currentLevel, level + 1);
            EXPECT_EQ(slot.points, r.score);
            EXPECT_EQ(slot.lives, r.lives);
        }
    }
    if (!printing) {
        ASSERT_EQ(played.size(), std::size(kWorldOne));
        for (size_t i = 0; i < played.size(); ++i) expectWon(played[i], kWorldOne[i]);
    }
    EXPECT_EQ(played.back().comic, StoryLayer::kComic2) << "the comic after the guardian";

    ASSERT_TRUE(game.toMap()) << game.error();
    ASSERT_TRUE(game.backToWorldMap()) << game.error();
    ASSERT_TRUE(game.backToTitle()) << game.error();
    EXPECT_EQ(road::Game::runningTitle()->screen, MenuScene::kSlotScreen);

    // The slot as the next launch will find it.
    const road::LevelResult& last = played.back();
    const road::SlotValues slot = game.storedSlot();
    std::string pots(66, '0');
    int allGold = 0;
    for (const road::LevelResult& r : played) {
        pots = withGoldPots(pots, r.level, r.pots);
        allGold += r.pots;
    }
    EXPECT_EQ(slot.level, 9);
    EXPECT_EQ(slot.currentLevel, 8);
    EXPECT_EQ(slot.points, last.score);
    EXPECT_EQ(slot.coins, last.coins);
    EXPECT_EQ(slot.lives, last.lives);
    EXPECT_EQ(slot.health, last.health);
    EXPECT_EQ(slot.cones, last.cones);
    EXPECT_EQ(slot.goldPots, pots);
    EXPECT_EQ(slot.allGold, allGold);
    EXPECT_EQ(slot.worldState, 1);
    const auto s = game.storedSettings();
    EXPECT_EQ(s->getInt("Levels", 0), 9);
    EXPECT_EQ(s->getInt("Points", 0), last.score);
    EXPECT_EQ(s->getInt("Kills", 0), last.kills);
    EXPECT_EQ(s->getInt("Goldtoepfe", 0), allGold);
}

}  // namespace
}  // namespace road_test
