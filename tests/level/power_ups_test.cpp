// Each power-up waits unseen in its item block, rises out of it when the
// block is struck, drifts, lands and stops, and is taken by the player with
// its effect on him and on the overlay.
#include "enemy_fixture.h"
#include "level/objects/objects.h"

namespace {

using enemy_test::EnemyTest;
namespace obj = level::obj;

struct PowerUpCase {
    const char* name;
    char marker;
    const char* sound;
};

class PowerUps : public EnemyTest, public ::testing::WithParamInterface<PowerUpCase> {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        const std::string marker(1, GetParam().marker);
        ASSERT_TRUE(play(enemy_test::enemyMap({"..S.........." + marker + "....y", ".............?....."})));
        item = find(obj::power_up::kKind);
        spiky = find(obj::enemy::kSpiky);
        for (const eng::Ptr<eng::Sprite>& s : *g->mapObjects)
            if (s->objKind == obj::map_object::kItemBlock) block = s.get();
        ASSERT_TRUE(item && block && spiky);
        freezeAllBut({item});
    }
    eng::Sprite* item = nullptr;
    eng::Sprite* block = nullptr;
    eng::Sprite* spiky = nullptr;
};

TEST_P(PowerUps, RisesFromItsBlockLandsAndIsTakenWithItsEffect) {
    const PowerUpCase& c = GetParam();
    const float T = g->tileSize;
    const int type = c.marker - '0';
    EXPECT_EQ(item->objItemType, type);

    // Inside the block it cannot be taken and does not move.
    const eng::Vec2 inside = onMapOf(item);
    for (int i = 0; i < 30; ++i) {
        standAt(inside.x);
        step();
    }
    EXPECT_EQ(onMapOf(item), inside);
    EXPECT_EQ(g->gui->items, 0);

    // The block struck from below: its cell emptied, the power-up handed over.
    standAt(3 * T);
    g->itemsLayer->removeTileAt(13, 15);
    obj::strikePowerUp(*g, *item, *block);
    ASSERT_EQ(item->objKind, 601.f);
    driver.stepUntil([&] { return item->objKind == 1.f; }, 40);
    EXPECT_GT(onMapOf(item).y, inside.y + 2.5f * T) << "risen out of the block";
    driver.stepUntil([&] { return item->objSpeed == 0.f; }, 60);
    const eng::Vec2 landed = onMapOf(item);
    EXPECT_NE(landed.x, inside.x) << "it drifted as it rose and fell";
    EXPECT_NEAR(landed.y, 2 * T + 0.17f * T, 1e-3) << "on the ground below the block's row";
    step(30);
    EXPECT_EQ(onMapOf(item), landed) << "and stops there";

    // Taken: off the layer and clear, so that it is drawn no more, and left
    // in the array (where culling, at the end of the frame, may show it again
    // since it lies in view).
    const int score0 = score(), health0 = health(), time0 = g->gui->timeLeft;
    audio_->clear();
    standAt(landed.x);
    step();
    EXPECT_EQ(g->gui->items, 1);
    EXPECT_EQ(score(), score0 + 1500);
    EXPECT_EQ(item->opacity(), 0);
    EXPECT_EQ(item->parent(), nullptr);
    EXPECT_TRUE(g->enemies->contains(item)) << "it stays in the array";
    if (c.sound) {
        EXPECT_EQ(played(c.sound), 1);
    }
    switch (type) {
        case obj::power_up::kHeart:
            EXPECT_EQ(health(), health0 + 1);
            EXPECT_EQ(played("CollectingLife.ogg"), 1);
            break;
        case obj::power_up::kTime:
            step(10);
            EXPECT_GE(g->gui->timeLeft, time0 + 9) << "fifty seconds given back one a frame";
            break;
        case obj::power_up::kRunFaster:
            // Set, not added; the frame's own countdown may have taken one.
            EXPECT_GE(g->runFasterFrames, 599);
            EXPECT_LE(g->runFasterFrames, 600);
            break;
        case obj::power_up::kJumpHigher:
            EXPECT_GE(g->jumpHigherFrames, 599);
            EXPECT_LE(g->jumpHigherFrames, 600);
            break;
        case obj::power_up::kInvulnerability: {
            EXPECT_EQ(g->invulnerableFrames, 599) << "600, less this frame's countdown";
            // A spiky on the player hurts him only once the 600 frames are over.
            spiky->setVisible(true);
            int frames = 0;
            while (frames < 700 && health() == health0) {
                spiky->setPosition(g->player->position());
                spiky->objSpeed = 0.f;
                step();
                ++frames;
            }
            EXPECT_EQ(frames, 600) << "hurt in the first frame after the 600 (counted from the pickup's)";
            break;
        }
    }
    standAt(landed.x);
    step();
    EXPECT_EQ(g->gui->items, 1) << "never taken twice";
    EXPECT_EQ(onMapOf(item), landed);
}

INSTANTIATE_TEST_SUITE_P(EachType, PowerUps,
                         ::testing::Values(PowerUpCase{"heart", '1', nullptr},
                                           PowerUpCase{"time", '2', "CollectItem4.ogg"},
                                           PowerUpCase{"runFaster", '3', "CollectItem3.ogg"},
                                           PowerUpCase{"jumpHigher", '4', "CollectItem2.ogg"},
                                           PowerUpCase{"invulnerability", '5', "CollectItem1.ogg"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A second power-up of a kind starts its count again rather than adding.
TEST_F(EnemyTest, APowerUpsFramesAreSetNotAdded) {
    ASSERT_TRUE(play(enemy_test::enemyMap({"..S.....5..5"})));
    eng::Sprite* first = find(obj::power_up::kKind, 0);
    eng::Sprite* second = find(obj::power_up::kKind, 1);
    standAt(onMapOf(first).x);
    step();
    ASSERT_EQ(first->parent(), nullptr) << "taken";
    step(99);
    EXPECT_EQ(g->invulnerableFrames, 500);
    standAt(onMapOf(second).x);
    g->invulnerableFrames = 500;
    step();
    ASSERT_EQ(second->parent(), nullptr) << "taken";
    EXPECT_EQ(g->invulnerableFrames, 599);
}

}  // namespace
