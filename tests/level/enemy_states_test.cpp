// The states the enemy pass counts through, frame by frame: a squashed small
// fry's drop, the knock-up and fall, the snail's shell, a power-up rising out
// of its block and a tossed one, the fireball's cycle; and objects hidden by
// culling stay frozen.
#include <cmath>

#include "enemy_fixture.h"
#include "level/game_scene_play.h"
#include "level/objects/objects.h"

namespace {

using enemy_test::EnemyTest;
namespace obj = level::obj;

TEST_F(EnemyTest, ASquashedSmallFryLeavesItsDropAfterSeventyFramesAndIsParked) {
    ASSERT_TRUE(play(enemy_test::enemyMap({"..S.......f"})));
    eng::Sprite* fry = find(obj::enemy::kSmallFry);
    ASSERT_TRUE(fry);
    freezeAllBut({fry});
    fry->objKind = 30.f;
    const int objects = g->mapObjects->count();
    const eng::Vec2 at = onMapOf(fry);
    for (int frame = 1; frame < 70; ++frame) {
        step();
        ASSERT_TRUE(fry->isVisible()) << frame;
        EXPECT_EQ(fry->objKind, 30.f + frame);
        EXPECT_EQ(onMapOf(fry), at) << "it lies still";
    }
    EXPECT_EQ(g->mapObjects->count(), objects);
    step();
    EXPECT_FALSE(fry->isVisible());
    EXPECT_EQ(fry->position(), eng::Vec2(50000.f, 2000.f));
    ASSERT_EQ(g->mapObjects->count(), objects + 1);
    eng::Sprite* drop = g->mapObjects->last();
    const bool cone = drop->objKind == 3.f;
    EXPECT_TRUE(cone || drop->objKind == 2.f) << drop->objKind;
    EXPECT_EQ(drop->texture(), (cone ? g->coneBatch : g->coinBatch)->texture());
    EXPECT_EQ(drop->parent(), g->tileMap);
    EXPECT_EQ(drop->zOrder(), 2);
    EXPECT_EQ(drop->position(), at + eng::Vec2(0.f, g->tileSize / 2));
    // Parked, it counts no more.
    step(5);
    EXPECT_EQ(fry->objKind, 100.f);
}

// (In a view that reaches below the layer's bottom, so that the fall runs on
// to where the pass parks it: where the view ends at the layer's bottom,
// culling hides a falling enemy as it leaves the screen, and there it stays.)
TEST_F(EnemyTest, KnockedUpFromBelowItRisesFourteenFramesThenFallsOffTheScreen) {
    ASSERT_TRUE(play(enemy_test::enemyMap({"..S.......y"}), play_test::inWindow(800.f, 480.f)));
    eng::Sprite* spiky = find(obj::enemy::kSpiky);
    freezeAllBut({spiky});
    spiky->objKind = 215.f;
    const float u = g->unit;
    const int objects = g->mapObjects->count();
    float rise = 0.f;
    for (int frame = 1; frame <= 14; ++frame) {
        const float y = spiky->positionY();
        step();
        EXPECT_NEAR(spiky->positionY() - y, (15 - frame) * 0.25f * u, 1e-4) << frame;
        rise += spiky->positionY() - y;
    }
    EXPECT_NEAR(rise, 26.25f * u, 1e-3);
    EXPECT_EQ(spiky->objKind, 101.f);
    int frame = 15;
    for (; spiky->isVisible() && frame < 200; ++frame) {
        const float y = spiky->positionY();
        step();
        if (spiky->isVisible()) {
            EXPECT_NEAR(y - spiky->positionY(), (frame - 13) * 0.35f * u, 1e-3) << frame;
        }
    }
    EXPECT_LT(frame, 200);
    EXPECT_EQ(spiky->position(), eng::Vec2(50000.f, 2000.f));
    EXPECT_EQ(g->mapObjects->count(), objects) << "no coin";
}

TEST_F(EnemyTest, ASnailHidesInItsShellShiversAndWalksAgainInFrame301) {
    ASSERT_TRUE(play(enemy_test::enemyMap({"..S....r....n"})));
    struct Snail {
        eng::Sprite* s;
        const char* colour;
    };
    const Snail snails[] = {{find(obj::enemy::kRedSnail), "red"}, {find(obj::enemy::kBlueSnail), "blue"}};
    for (const Snail& n : snails) {
        ASSERT_TRUE(n.s);
        n.s->objKind = 1000.f;
    }
    const auto picture = [](const char* colour, int n) {
        return "Snail_" + std::string(colour) + "_IntoShell000" + std::to_string(n) + ".png";
    };
    // Frame -> the picture it shows from then on.
    const std::pair<int, int> pictures[] = {{1, 2}, {6, 3}, {11, 4}, {16, 5}, {281, 5}, {286, 4}, {291, 3}, {296, 2}};
    // Frame -> rotation after it: up 0.5 a frame for 5 frames, down for 10, up for 5.
    const std::pair<int, float> shiver[] = {{250, 0.f}, {255, 2.5f}, {260, 0.f}, {265, -2.5f}, {270, 0.f}};
    std::vector<eng::Vec2> at;
    for (const Snail& n : snails) at.push_back(onMapOf(n.s));
    for (int frame = 1; frame <= 300; ++frame) {
        step();
        for (size_t i = 0; i < 2; ++i) {
            const Snail& n = snails[i];
            for (auto [f, p] : pictures)
                if (f == frame) {
                    EXPECT_TRUE(shows(n.s, picture(n.colour, p).c_str())) << n.colour << " " << frame;
                }
            for (auto [f, r] : shiver)
                if (f == frame) {
                    EXPECT_NEAR(n.s->rotation(), r, 1e-4) << n.colour << " " << frame;
                }
            EXPECT_EQ(n.s->objKind, 999.f + 2 * frame + 1);
            EXPECT_EQ(onMapOf(n.s), at[i]) << "a shell does not move";
        }
    }
    step();
    for (size_t i = 0; i < 2; ++i) {
        const Snail& n = snails[i];
        EXPECT_EQ(n.s->objKind, i == 0 ? 3.f : 4.f);
        EXPECT_TRUE(shows(n.s, ("Snail_" + std::string(n.colour) + "_move0001.png").c_str()));
        EXPECT_EQ(n.s->rotation(), 0.f);
        EXPECT_FLOAT_EQ(onMapOf(n.s).x, at[i].x - n.s->objSpeed) << "walking in the same frame";
    }
}

// A power-up over an item block, the block struck (its cell emptied and the
// power-up handed over, as a hit from below does).
class PowerUpInBlock : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        ASSERT_TRUE(play(enemy_test::enemyMap({"..S..........4.", ".............?."})));
        item = find(obj::power_up::kKind);
        for (const eng::Ptr<eng::Sprite>& s : *g->mapObjects)
            if (s->objKind == obj::map_object::kItemBlock) block = s.get();
        ASSERT_TRUE(item && block);
    }
    void strike() {
        g->itemsLayer->removeTileAt(13, 15);
        obj::strikePowerUp(*g, *item, *block);
    }
    eng::Sprite* item = nullptr;
    eng::Sprite* block = nullptr;
};

TEST_F(PowerUpInBlock, RisesForTwentyEightFramesThenComesOutInFrontAndFalls) {
    const float T = g->tileSize, u = g->unit;
    const float y0 = item->positionY();
    strike();
    EXPECT_EQ(item->objKind, 601.f);
    EXPECT_EQ(item->opacity(), 255);
    EXPECT_EQ(item->zOrder(), 1) << "behind the block";
    EXPECT_EQ(item->positionY(), y0 + T / 4);
    EXPECT_EQ(std::fabs(item->objSpeed), 1.5f * u);
    float rise = 0.f;
    for (int frame = 1; frame <= 27; ++frame) {
        const eng::Vec2 p = onMapOf(item);
        step();
        EXPECT_NEAR(onMapOf(item).y - p.y, (28 - frame) * 0.2f * u, 1e-4) << frame;
        EXPECT_FLOAT_EQ(onMapOf(item).x, p.x - item->objSpeed) << "drifting sideways";
        rise += onMapOf(item).y - p.y;
        EXPECT_EQ(played("SpecialItemInItemBlock.ogg"), 0);
    }
    EXPECT_NEAR(rise, 75.6f * u, 1e-3);
    const float y = onMapOf(item).y;
    step();
    EXPECT_EQ(item->objKind, 1.f);
    EXPECT_EQ(item->zOrder(), 2) << "in front of the block";
    EXPECT_EQ(played("SpecialItemInItemBlock.ogg"), 1);
    EXPECT_NEAR(onMapOf(item).y, y - 4.5f * u, 1e-4) << "and the walker lets it fall in the same frame";
}

// The two positions are moved through different parents: the power-up's x
// and its block's (plus the map's) drift apart by rounding.
TEST_F(PowerUpInBlock, ComesOutWhenItsXMeetsTheBlocksWithinHalfAPixel) {
    const float blockX = block->positionX() + g->tileMap->positionX();
    ASSERT_EQ(item->positionX(), blockX);
    struct Case {
        float off;
        bool out;
    };
    for (const Case c : {Case{0.f, true}, {0.25f, true}, {-0.5f, true}, {0.75f, false}}) {
        item->objKind = 1.f;
        item->setOpacity(0);
        item->setPositionX(blockX + c.off);
        obj::strikePowerUp(*g, *item, *block);
        EXPECT_EQ(item->objKind, c.out ? 601.f : 1.f) << c.off;
        EXPECT_EQ(item->opacity(), c.out ? 255 : 0) << "unseen in a block it is not tossed either";
    }
    // The world scrolled by odd amounts: the two no longer agree exactly.
    item->objKind = 1.f;
    item->setOpacity(0);
    item->setPositionX(blockX);
    for (int i = 0; i < 500; ++i) level::play::moveWorld(*g, {-0.37f, 0.f});
    EXPECT_NEAR(item->positionX(), block->positionX() + g->tileMap->positionX(), 0.5f);
    obj::strikePowerUp(*g, *item, *block);
    EXPECT_EQ(item->objKind, 601.f);
}

TEST_F(PowerUpInBlock, AVisiblePowerUpOnAStruckBlockIsTossedATakenOneNot) {
    item->setOpacity(255);
    item->setPositionX(item->positionX() + 5.f);
    obj::strikePowerUp(*g, *item, *block);
    EXPECT_EQ(item->objKind, 520.f);
    item->objKind = 1.f;
    item->removeFromParent();  // as taking it does
    obj::strikePowerUp(*g, *item, *block);
    EXPECT_EQ(item->objKind, 1.f);
}

TEST_F(EnemyTest, ATossedPowerUpRisesEighteenFramesAndComesDownTwentyOne) {
    // Floating in the open, it never falls by itself.
    ASSERT_TRUE(play(enemy_test::enemyMap({"...........2..", "..............", "..S..........."})));
    eng::Sprite* item = find(obj::power_up::kKind);
    ASSERT_TRUE(item);
    ASSERT_EQ(item->objPhase, -1.f);
    const float u = g->unit;
    const float y0 = onMapOf(item).y;
    item->objKind = 520.f;
    for (int frame = 1; frame <= 18; ++frame) {
        const float y = onMapOf(item).y;
        step();
        EXPECT_NEAR(onMapOf(item).y - y, (19 - frame) * 0.2f * u, 1e-4) << frame;
    }
    EXPECT_EQ(item->objKind, 401.f);
    EXPECT_NEAR(onMapOf(item).y - y0, 34.2f * u, 1e-3);
    for (int frame = 1; frame <= 21; ++frame) {
        const float y = onMapOf(item).y;
        step();
        EXPECT_NEAR(y - onMapOf(item).y, frame * 0.2f * u, 1e-4) << frame;
    }
    EXPECT_EQ(item->objKind, 1.f);
    EXPECT_NEAR(onMapOf(item).y - y0, (34.2f - 46.2f) * u, 1e-3);
    const float y = onMapOf(item).y;
    step(10);
    EXPECT_EQ(onMapOf(item).y, y) << "it floats again";
}

// Waits below (phase 90 down to 80), leaps (79 to -79, head down from the
// top), waits again (to -165), and starts over: 330 frames.
TEST_F(EnemyTest, TheFireballsCycle) {
    ASSERT_TRUE(play(enemy_test::enemyMap({"..S..............F"})));
    eng::Sprite* fire = find(obj::enemy::kFireball);
    ASSERT_TRUE(fire);
    freezeAllBut({fire});
    ASSERT_LT(fire->objPhase, 90.f) << "it has counted while the player came down";
    fire->objPhase = 90.f;  // as built
    const float T = g->tileSize, u = g->unit;
    const float y0 = onMapOf(fire).y;
    std::vector<float> y(1, y0);
    std::vector<int> out, in;
    for (int frame = 1; frame <= 340; ++frame) {
        audio_->clear();
        step();
        y.push_back(onMapOf(fire).y);
        if (played("FireBallOut.ogg")) out.push_back(frame);
        if (played("FireBallIn.ogg")) in.push_back(frame);
        // Head down from the top of the leap until it starts over (its
        // first picture stands at the build's scale).
        const float scaleY = frame < 90 ? 0.9f : frame < 255 ? -1.f : 1.f;
        EXPECT_EQ(fire->scaleY(), scaleY) << frame;
    }
    EXPECT_EQ(out, (std::vector<int>{10, 340}));
    EXPECT_EQ(in, (std::vector<int>{170}));
    EXPECT_EQ(y[10], y0) << "still below";
    EXPECT_NEAR(y[89] - y0, 3160.f / 12 * u, 1e-2) << "the top of the leap";
    EXPECT_NEAR(y[90] - y0, 3160.f / 12 * u + T, 1e-2) << "turned head down";
    EXPECT_NEAR(y[169] - y0, T, 1e-2) << "back in the lava, turned";
    EXPECT_NEAR(y[255], y0, 1e-2);
    EXPECT_EQ(fire->objPhase, 80.f);
}

// Out of the view culling hides them, and they neither count nor move; once
// they are in it again, culling shows them at the end of that frame and
// they run from the next one.
TEST_F(EnemyTest, AnObjectHiddenByCullingStaysFrozenUntilShown) {
    ASSERT_TRUE(play(enemy_test::enemyMap({"..S...........................f.....r....d"})));
    eng::Sprite* fry = find(obj::enemy::kSmallFry);
    eng::Sprite* snail = find(obj::enemy::kRedSnail);
    eng::Sprite* bird = find(obj::enemy::kBird);
    fry->objKind = 50.f;
    bird->objPhase = 40.f;  // mid-swing
    struct Was {
        eng::Sprite* s;
        eng::Vec2 at;
        float kind, phase;
    };
    std::vector<Was> was;
    for (eng::Sprite* s : {fry, snail, bird}) {
        EXPECT_FALSE(s->isVisible());
        was.push_back({s, onMapOf(s), s->objKind, s->objPhase});
    }
    step(100);
    for (const Was& w : was) {
        EXPECT_FALSE(w.s->isVisible());
        EXPECT_EQ(onMapOf(w.s), w.at);
        EXPECT_EQ(w.s->objKind, w.kind);
        EXPECT_EQ(w.s->objPhase, w.phase);
    }
    // Into the view, 24 tiles to the left.
    const eng::Vec2 into(-24 * g->tileSize, 0.f);
    for (eng::Sprite* s : {fry, snail, bird}) s->setPosition(s->position() + into);
    step();
    for (const Was& w : was) {
        EXPECT_TRUE(w.s->isVisible());
        EXPECT_EQ(onMapOf(w.s), w.at + into);
        EXPECT_EQ(w.s->objKind, w.kind);
        EXPECT_EQ(w.s->objPhase, w.phase);
    }
    step();
    EXPECT_EQ(fry->objKind, 51.f);
    EXPECT_NE(onMapOf(snail).x, was[1].at.x + into.x);
    EXPECT_EQ(bird->objPhase, was[2].phase - 1.f);
}

}  // namespace
