// Portals: where the player comes out and how he goes on, by the way the two
// mouths face; once per visit; the long way across that moves the level
// instead; a portal without a partner.
#include "play_fixture.h"

namespace {

using play_test::PlayTest;
namespace tile = level::tile;

class Portals : public PlayTest {
protected:
    // A level with one pair of portals, placed and turned by the test.
    void playWithPair(int count = 2) {
        pack::LevelFixture map = play_test::wideMap({"..S....."});
        map.set(pack::Layer::Info, 10, 5, tile::kRedPortal1);
        if (count > 1) map.set(pack::Layer::Info, 14, 5, tile::kBluePortal1);
        ASSERT_TRUE(play(map));
        ASSERT_EQ(g->portals->count(), count);
        stand();
    }
    eng::Sprite* portal(int i) const { return g->portals->at(i); }
    void place(int i, eng::Vec2 at, float rotation) {
        portal(i)->setPosition(at);
        portal(i)->setRotation(rotation);
    }
    // Feet half a tile below the portal's middle: inside every mouth.
    void intoMouth(int i) {
        g->player->setPosition(portal(i)->positionX(), portal(i)->positionY() - g->tileSize / 2.f);
    }
};

// The entry E at (100, 150), its partner P at (200, 160), u = 1; the player
// steps into E's mouth with the speeds of the row.
struct TurnCase {
    const char* name;
    float in, out;  // the two mouths' turns
    float feetY;    // relative to E's middle
    float fallSpeed, jumpImpulse, runRight, runLeft;
    bool hidden;
    // After the pass: the feet, and how he goes on.
    eng::Vec2 feet;
    float impulseAfter, fallAfter;
    bool rising, airborne, jumpPicture;
};

class PortalTurns : public Portals, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(PortalTurns, WhereAndHowThePlayerComesOut) {
    const TurnCase& c = GetParam();
    playWithPair();
    place(0, {100.f, 150.f}, c.in);
    place(1, {200.f, 160.f}, c.out);
    g->player->setPosition(100.f, 150.f + c.feetY);
    g->fallSpeed = c.fallSpeed;
    g->jumpImpulse = c.jumpImpulse;
    g->runSpeedRight = c.runRight;
    g->runSpeedLeft = c.runLeft;
    g->rising = c.jumpImpulse > 0.f;
    g->airborne = !g->rising;
    g->hiddenMode = c.hidden;
    g->swimFrames = 5;
    g->playerFrame = 1;
    const int z = g->player->zOrder();
    const float mapX = g->tileMap->positionX();

    g->moveItems();

    EXPECT_EQ(played("Portal.ogg"), 1);
    EXPECT_TRUE(g->inPortal);
    EXPECT_EQ(g->player->position(), c.feet);
    EXPECT_EQ(g->jumpImpulse, c.impulseAfter);
    EXPECT_EQ(g->fallSpeed, c.fallAfter);
    EXPECT_EQ(g->rising, c.rising);
    EXPECT_EQ(g->airborne, c.airborne);
    EXPECT_EQ(g->playerFrame, c.jumpPicture ? 4 : 1);
    EXPECT_EQ(g->swimFrames, 0);
    EXPECT_EQ(g->player->zOrder(), c.hidden ? z : 3);
    EXPECT_EQ(g->tileMap->positionX(), mapX) << "a short way: the level stays";
}

// dx = 100 and dy = 10 before the push out of P's mouth (2T/3 = 18 sideways,
// 4T/3 = 36 down from a ceiling, 2.5T/3 = 22.5 up from a floor).
INSTANTIATE_TEST_SUITE_P(
    Cases, PortalTurns,
    ::testing::Values(
        TurnCase{"sideToSide", 0, 0, -13.5f, -2, 0, 0, 0, false, {218, 146.5f}, 0, -2, false, true, false},
        TurnCase{"sideToSideTheOtherWay", 180, 180, -13.5f, -2, 0, 0, 0, false, {182, 146.5f}, 0, -2, false, true,
                 false},
        TurnCase{"floorToFloorThrowsBackUp", -90, -90, -13.5f, -5, 0, 0, 0, false, {200, 169}, 3.5f, 0, true, false,
                 true},
        TurnCase{"floorToFloorFromRest", -90, -90, -13.5f, 0, 0, 0, 0, false, {200, 169}, 3, 0, true, false, true},
        TurnCase{"ceilingToCeilingTurnsTheRiseIntoAFall", 90, 90, -13.5f, 0, 6, 0, 0, false, {200, 137.5f}, 0, -6,
                 false, true, true},
        TurnCase{"sideToFloorJumpsHalfTheRun", 0, -90, -13.5f, -2, 0, 0, 20, false, {200, 169}, 10, 0, true, false,
                 false},
        TurnCase{"sideToFloorAtRunSpeed26", 180, -90, -13.5f, -2, 0, 26, 0, false, {200, 169}, 13, 0, true, false,
                 false},
        TurnCase{"sideToFloorFasterThan26", 180, -90, -13.5f, -2, 0, 28, 0, false, {200, 169}, 9.5f, 0, true, false,
                 false},
        // Far below a side mouth, the player is lifted to a tile below it.
        TurnCase{"upToTheSideMouth", -90, 0, -44.f, -2, 0, 0, 0, false, {218, 133}, 0, -2, false, true, false},
        TurnCase{"hiddenModeKeepsTheOrder", 0, 0, -13.5f, -2, 0, 0, 0, true, {218, 146.5f}, 0, -2, false, true,
                 false}),
    [](const ::testing::TestParamInfo<TurnCase>& i) { return std::string(i.param.name); });

// How far beside a mouth the player's x may be, in tiles: an upright mouth
// (stored with a negative width) takes him only within a quarter tile of its x.
TEST_F(Portals, MouthsReachAsFarAsTheirBoxes) {
    struct Reach {
        float turn, beside;
        bool takes;
    };
    const Reach rows[] = {{0, -0.25f, true},  {0, 0.25f, true},   {0, -0.3f, false}, {0, 0.3f, false},
                          {180, -0.25f, true}, {180, 1.25f, true}, {180, -0.3f, false}, {180, 1.3f, false},
                          {-90, 0.83f, true},  {-90, 0.84f, false}, {90, -1.f / 6.f, true}, {90, -0.17f, false}};
    playWithPair();
    const float T = g->tileSize;
    for (const Reach& r : rows) {
        SCOPED_TRACE(std::to_string(r.turn) + " / " + std::to_string(r.beside));
        place(0, {100.f, 150.f}, r.turn);
        place(1, {300.f, 150.f}, 0.f);
        g->inPortal = false;
        intoMouth(0);
        g->player->setPositionX(100.f + r.beside * T);
        audio_->clear();
        g->moveItems();
        EXPECT_EQ(played("Portal.ogg"), r.takes ? 1 : 0);
    }
}

// The player who comes out inside the partner's mouth is not sent back while
// he touches a mouth; once he has left them all, the next touch sends him.
TEST_F(Portals, NoBounceBackWhileInTheMouth) {
    playWithPair();
    place(0, {100.f, 150.f}, -90.f);
    place(1, {200.f, 160.f}, -90.f);
    intoMouth(0);
    g->moveItems();
    ASSERT_EQ(played("Portal.ogg"), 1);
    const eng::Vec2 out = g->player->position();
    EXPECT_EQ(out.x, 200.f);
    g->moveItems();
    g->moveItems();
    EXPECT_EQ(played("Portal.ogg"), 1);
    EXPECT_TRUE(g->inPortal);
    EXPECT_EQ(g->player->position(), out);

    g->player->setPositionX(300.f);  // out of every mouth
    g->moveItems();
    EXPECT_FALSE(g->inPortal);
    intoMouth(1);
    g->moveItems();
    EXPECT_EQ(played("Portal.ogg"), 2);
    EXPECT_EQ(g->player->positionX(), 100.f) << "back through the pair";
}

// A way across of 299.4u rounds to 299 and moves the player; 299.5u rounds to
// 300 and moves the level under him instead, projectiles excepted.
TEST_F(Portals, ThreeHundredUnitsMoveTheLevel) {
    for (float d : {299.4f, 299.5f}) {
        SCOPED_TRACE(d);
        playWithPair();
        place(0, {100.f, 150.f}, 0.f);
        place(1, {100.f + d, 150.f}, 90.f);  // no push sideways
        intoMouth(0);
        eng::Ptr<eng::Sprite> cone = g->batchSprite(g->coneBatch);
        cone->setPosition(50.f, 50.f);
        g->projectiles->add(cone);
        g->addChild(cone, 2);
        const eng::Vec2 map = g->tileMap->position();
        const eng::Vec2 goal = g->goalRainbow->position(), start = g->startRainbow->position();
        const float back1 = g->background1->positionX();
        const float exitX = portal(1)->positionX();

        g->moveItems();

        const bool shift = d == 299.5f;
        const float moved = shift ? -300.f : 0.f;
        EXPECT_EQ(g->player->positionX(), shift ? 100.f : 399.f);
        EXPECT_EQ(g->tileMap->position(), map + eng::Vec2(moved, 0.f));
        EXPECT_EQ(portal(1)->positionX(), exitX + moved);
        EXPECT_EQ(g->goalRainbow->position(), goal + eng::Vec2(moved, 0.f));
        EXPECT_EQ(g->startRainbow->position(), start + eng::Vec2(moved, 0.f));
        EXPECT_FLOAT_EQ(g->background1->positionX(), back1 + 0.1f * moved);
        EXPECT_EQ(cone->position(), eng::Vec2(50.f, 50.f)) << "a projectile keeps its place on the screen";
        TearDown();
        SetUp();
    }
}

// A portal without a partner plays its sound once per visit and sends the
// player nowhere.
TEST_F(Portals, AnOrphanPortalDoesNothing) {
    playWithPair(1);
    place(0, {100.f, 150.f}, 0.f);
    intoMouth(0);
    const eng::Vec2 feet = g->player->position();
    const int z = g->player->zOrder();
    g->moveItems();
    g->moveItems();
    EXPECT_EQ(played("Portal.ogg"), 1);
    EXPECT_TRUE(g->inPortal);
    EXPECT_EQ(g->player->position(), feet);
    EXPECT_EQ(g->player->zOrder(), z);
}

// With three portals of one pair, the partner is the first other one.
TEST_F(Portals, ThePartnerIsTheFirstOtherOne) {
    pack::LevelFixture map = play_test::wideMap({"..S....."});
    map.set(pack::Layer::Info, 10, 5, tile::kRedPortal1);
    map.set(pack::Layer::Info, 14, 5, tile::kBluePortal1);
    map.set(pack::Layer::Info, 18, 5, tile::kBluePortal1);
    ASSERT_TRUE(play(map));
    stand();
    place(0, {100.f, 150.f}, 90.f);
    place(1, {160.f, 150.f}, 90.f);
    place(2, {220.f, 150.f}, 90.f);
    intoMouth(2);
    g->moveItems();
    EXPECT_EQ(g->player->positionX(), 100.f);
}

}  // namespace
