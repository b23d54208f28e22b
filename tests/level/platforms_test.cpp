// Moving platforms: each kind's path out and back, the player riding one
// with a landing sound per landing, the breaking platform that falls apart
// under him, and the sinking one.
#include <algorithm>

#include "play_fixture.h"

namespace {

using play_test::PlayTest;
namespace tile = level::tile;

// A platform's place on the map (the world scrolls; platforms are children
// of the layer).
eng::Vec2 onMapOf(const GameScene* g, const eng::Sprite* s) { return s->position() - g->tileMap->position(); }

class Platforms : public PlayTest {
protected:
    // The player standing still on a platform, 13u above its middle.
    void standOn(const eng::Sprite* platform) {
        stand();
        g->airborne = false;
        g->moveState = 1;
        g->player->setPosition(platform->positionX(), platform->positionY() + 13.f * g->unit);
    }
};

// After n frames a moving platform has gone out n u (107 at most) and comes
// back; it is home again after 214 frames. Each kind by its own direction.
TEST_F(Platforms, PathsOutAndBack) {
    struct Kind {
        int code;
        eng::Vec2 out;  // the first half's step, in u
    };
    const Kind kinds[] = {{tile::kPlatformAcross, {1, 0}},
                          {tile::kPlatformUpDown, {0, 1}},
                          {tile::kPlatformUpRight, {1, 1}},
                          {tile::kPlatformUpLeft, {-1, 1}}};
    struct Row {
        int frame;
        float out;      // how far out, in steps
        float counter;  // the path counter after the frame
    };
    const Row rows[] = {{1, 1, 2}, {107, 107, -1}, {108, 106, -2}, {214, 0, 1}};

    // High up and near enough to stay in view all along their paths (culling
    // would freeze them).
    pack::LevelFixture map = play_test::wideMap({"..S....."});
    for (int i = 0; i < 4; ++i) map.set(pack::Layer::Info, 4 + 3 * i, 5, kinds[i].code);
    ASSERT_TRUE(play(map));
    ASSERT_EQ(g->platforms->count(), 4);
    std::vector<eng::Vec2> home;
    for (const eng::Ptr<eng::Sprite>& p : *g->platforms) {
        p->objSpeed = 1.f;  // at the start of its path
        home.push_back(onMapOf(g, p.get()));
    }
    int frame = 0;
    for (const Row& r : rows) {
        step(r.frame - frame);
        frame = r.frame;
        for (int i = 0; i < 4; ++i) {
            const eng::Sprite* p = g->platforms->at(i);
            SCOPED_TRACE("kind code " + std::to_string(kinds[i].code) + ", frame " + std::to_string(frame));
            EXPECT_EQ(onMapOf(g, p), home[size_t(i)] + kinds[i].out * (r.out * g->unit));
            EXPECT_EQ(p->objSpeed, r.counter);
        }
    }
}

// Riding: the player lands with a sound, is carried along and set down on
// the platform every frame; a jump off and back is one landing more.
TEST_F(Platforms, RidingAPlatform) {
    pack::LevelFixture map = play_test::wideMap({"..S....."});
    map.set(pack::Layer::Info, 8, 12, tile::kPlatformAcross);
    ASSERT_TRUE(play(map));
    eng::Sprite* platform = g->platforms->at(0);
    platform->objSpeed = 1.f;
    const float u = g->unit;
    stand();
    g->player->setPosition(platform->positionX(), platform->positionY() + 30.f * u);
    g->airborne = true;
    g->fallSpeed = -2.f;

    const int fell = driver.stepUntil([this] { return g->onPlatform; }, 30);
    ASSERT_LT(fell, 30);
    EXPECT_EQ(played("LandPlatform.ogg"), 1);
    const float offset = g->player->positionX() - platform->positionX();
    for (int frame = 0; frame < 20; ++frame) {
        step();
        EXPECT_TRUE(g->onPlatform);
        EXPECT_EQ(g->carryOffset, eng::Vec2(u, 0.f));
        EXPECT_EQ(g->player->positionX() - platform->positionX(), offset) << "carried along";
        EXPECT_EQ(g->player->positionY(), platform->positionY() + 13.f * u) << "set down on it";
        EXPECT_FALSE(g->airborne);
    }
    EXPECT_EQ(played("LandPlatform.ogg"), 1) << "standing on it is silent";

    jumpTouch();
    jumpLift();
    driver.stepUntil([this] { return !g->onPlatform; }, 5);
    EXPECT_FALSE(g->onPlatform);
    EXPECT_EQ(g->carryOffset, eng::Vec2(0.f, 0.f));
    const int back = driver.stepUntil([this] { return g->onPlatform; }, 80);
    ASSERT_LT(back, 80);
    EXPECT_EQ(played("LandPlatform.ogg"), 2);
}

// A breaking platform bears 25 frames of standing; then it falls apart into
// two turning halves on the tile map and leaves play, and the platforms
// after it wait for the next frame.
TEST_F(Platforms, ABreakingPlatformFallsApart) {
    pack::LevelFixture map = play_test::wideMap({"..S....."});
    map.set(pack::Layer::Info, 8, 12, tile::kPlatformBreaking);
    map.set(pack::Layer::Info, 14, 5, tile::kPlatformAcross);  // after it in the array
    ASSERT_TRUE(play(map));
    ASSERT_EQ(g->platforms->count(), 2);
    eng::Sprite* breaking = g->platforms->at(0);
    eng::Sprite* other = g->platforms->at(1);
    EXPECT_EQ(breaking->objSpeed, 25.f);
    const eng::Ptr<eng::Sprite> keep(breaking);
    other->objSpeed = 1.f;
    standOn(breaking);

    step(24);
    EXPECT_EQ(breaking->objSpeed, 1.f);
    EXPECT_EQ(g->platforms->count(), 2);
    EXPECT_EQ(played("PlatformBreaks.ogg"), 0);
    const int mapChildren = g->tileMap->childCount();
    const std::vector<eng::Ptr<eng::Node>> before = g->tileMap->children();
    const eng::Vec2 otherAt = onMapOf(g, other);
    const eng::Vec2 middle = onMapOf(g, breaking);

    step();
    EXPECT_EQ(played("PlatformBreaks.ogg"), 1);
    EXPECT_EQ(g->platforms->count(), 1);
    EXPECT_EQ(g->platforms->at(0), other);
    EXPECT_EQ(breaking->parent(), nullptr);
    EXPECT_EQ(onMapOf(g, other), otherAt) << "the pass ended at the break";
    EXPECT_EQ(g->carryOffset, eng::Vec2(0.f, 0.f));
    ASSERT_EQ(g->tileMap->childCount() - mapChildren, 2);
    const float T = g->tileSize;
    std::vector<eng::Sprite*> halves;
    for (const eng::Ptr<eng::Node>& n : g->tileMap->children())
        if (std::find(before.begin(), before.end(), n) == before.end())
            halves.push_back(static_cast<eng::Sprite*>(n.get()));
    // In the order left, right: the picture's halves, 1.35 tiles out.
    EXPECT_EQ(halves[0]->textureRect().origin.x, 0.f);
    EXPECT_GT(halves[1]->textureRect().origin.x, 0.f);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(halves[size_t(i)]->zOrder(), 3);
        EXPECT_FLOAT_EQ(halves[size_t(i)]->positionX(), middle.x + (i == 0 ? -1.35f : 1.35f) * T);
        EXPECT_EQ(halves[size_t(i)]->textureRect().size.height, T);
    }
    EXPECT_EQ(halves[0]->anchorPoint(), eng::Vec2(0.1f, 0.5f));
    EXPECT_EQ(halves[1]->anchorPoint(), eng::Vec2(0.9f, 0.5f));

    // Nothing holds the player now: he falls from the next frame on.
    step();
    EXPECT_TRUE(g->airborne);
    EXPECT_FALSE(g->onPlatform);
    // The halves turn by +-120, -+60, +-40 in 0.35 s each, fading out over 1 s.
    step(20);
    EXPECT_NEAR(halves[0]->rotation(), 120.f, 1.f);
    EXPECT_NEAR(halves[1]->rotation(), -120.f, 1.f);
    step(21);
    EXPECT_NEAR(halves[0]->rotation(), 60.f, 1.f);
    EXPECT_NEAR(halves[1]->rotation(), -60.f, 1.f);
    step(25);
    EXPECT_EQ(g->tileMap->childCount(), mapChildren) << "the halves are gone";
}

// Visits add up: 24 frames, off, and the first frame of the next visit breaks it.
TEST_F(Platforms, ABreakingPlatformCountsEveryVisit) {
    pack::LevelFixture map = play_test::wideMap({"..S....."});
    map.set(pack::Layer::Info, 8, 12, tile::kPlatformBreaking);
    ASSERT_TRUE(play(map));
    eng::Sprite* breaking = g->platforms->at(0);
    standOn(breaking);
    step(24);
    putOnMap({2.5f * g->tileSize, 2 * g->tileSize + 2 * g->unit});  // back on the ground
    step(10);
    EXPECT_EQ(breaking->objSpeed, 1.f);
    standOn(breaking);
    step();
    EXPECT_EQ(g->platforms->count(), 0);
}

// A sinking platform stands until it is stood on, then sinks 2u a frame
// with the player on it, and stays where it sank to.
TEST_F(Platforms, ASinkingPlatformSinksUnderThePlayer) {
    pack::LevelFixture map = play_test::wideMap({"..S....."});
    map.set(pack::Layer::Info, 8, 8, tile::kPlatformSinking);
    ASSERT_TRUE(play(map));
    eng::Sprite* sinking = g->platforms->at(0);
    const eng::Vec2 home = onMapOf(g, sinking);
    step(10);
    EXPECT_EQ(onMapOf(g, sinking), home);
    standOn(sinking);
    const float u = g->unit;
    for (int frame = 1; frame <= 10; ++frame) {
        step();
        EXPECT_EQ(onMapOf(g, sinking), home - eng::Vec2(0.f, 2.f * u * frame));
        EXPECT_EQ(g->player->positionY(), sinking->positionY() + 13.f * u);
    }
    putOnMap({2.5f * g->tileSize, 2 * g->tileSize + 2 * u});
    step(10);
    EXPECT_EQ(onMapOf(g, sinking), home - eng::Vec2(0.f, 20.f * u));
}

}  // namespace
