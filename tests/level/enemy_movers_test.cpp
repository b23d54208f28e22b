// The kinds' movers: the walker at walls, ledges and slopes, the bird's
// swing, the pincher's cycle, the sniper's aim and rhythm, and its bullet
// hurting the player through the gates it has.
#include <cmath>

#include "enemy_fixture.h"

namespace {

using enemy_test::EnemyTest;
namespace obj = level::obj;

// (Walls, walk and player all in a wide view: culling freezes what is out of it.)
TEST_F(EnemyTest, AWalkerTurnsAtAWallAndWalksBack) {
    ASSERT_TRUE(play(enemy_test::enemyMap({"..S.......#....f....#"}), enemy_test::wideView()));
    eng::Sprite* fry = find(obj::enemy::kSmallFry);
    freezeAllBut({fry});
    const float T = g->tileSize, u = g->unit;
    // It turns once its side probe, 2.7u inside its half tile, meets a wall.
    const float leftTurn = 11 * T + T / 2 - 2.7f * u, rightTurn = 20 * T - T / 2 + 2.7f * u;
    std::vector<int> turns;
    for (int frame = 1; frame <= 600; ++frame) {
        const float x = onMapOf(fry).x, speed = fry->objSpeed, scaleX = fry->scaleX();
        step();
        const float now = onMapOf(fry).x;
        if (fry->objSpeed == speed) {
            EXPECT_FLOAT_EQ(now, x - speed) << frame;
            continue;
        }
        turns.push_back(frame);
        EXPECT_EQ(fry->objSpeed, -speed);
        EXPECT_EQ(fry->scaleX(), -scaleX) << "its picture turns too";
        EXPECT_FLOAT_EQ(now, x + 2 * speed) << "one step back and one walked";
        EXPECT_TRUE(speed > 0 ? x < leftTurn : x >= rightTurn) << frame << " at " << x;
        EXPECT_TRUE(speed > 0 ? x + speed >= leftTurn : x + speed < rightTurn) << "not a frame later than that";
    }
    EXPECT_GE(turns.size(), 3u);
}

// The red snail turns back at a ledge; the blue one walks off and falls
// 4.5u a frame until the ground takes it.
TEST_F(EnemyTest, AtALedgeTheRedSnailTurnsTheBlueOneFalls) {
    pack::LevelFixture map = enemy_test::enemyMap({"..S...........r.n...", "..........##########"});
    ASSERT_TRUE(play(map, enemy_test::wideView()));
    eng::Sprite* red = find(obj::enemy::kRedSnail);
    eng::Sprite* blue = find(obj::enemy::kBlueSnail);
    freezeAllBut({red, blue});
    const float T = g->tileSize, u = g->unit;
    const float redY = onMapOf(red).y;
    int falling = 0;
    for (int frame = 1; frame <= 250; ++frame) {
        const float blueY = onMapOf(blue).y;
        step();
        EXPECT_GE(onMapOf(red).x, 10 * T) << frame;
        EXPECT_LE(onMapOf(red).x, 20 * T) << frame;
        EXPECT_EQ(onMapOf(red).y, redY);
        if (std::fabs(blueY - onMapOf(blue).y - 4.5f * u) < 1e-3f) ++falling;
    }
    EXPECT_GT(falling, 3);
    EXPECT_LT(onMapOf(blue).x, 10 * T);
    EXPECT_NEAR(onMapOf(blue).y, 2 * T + 0.17f * T, 1e-3) << "on the ground, 0.17 tile above its cell";
}

// On a slope the walker moves along it and tilts: steep slopes in steps of
// 3 to 45 degrees, gentle ones settling on 25; on level ground it eases back.
TEST_F(EnemyTest, OnSlopesTheWalkerTiltsAndFollowsTheSurface) {
    namespace tile = level::tile;
    pack::LevelFixture map = enemy_test::enemyMap({"..S.f"});
    const int cols[] = {6, 8, 10, 12, 14, 16};
    const int tiles[] = {tile::kSteepUpRight, tile::kSteepUpLeft, tile::kGentleUpRightLow, tile::kGentleUpLeftHigh,
                         tile::kSteepUpRightFiller, 0};
    for (int i = 0; i < 6; ++i) map.set(pack::Layer::Items, cols[i], 15, tiles[i]);
    ASSERT_TRUE(play(map));
    eng::Sprite* fry = find(obj::enemy::kSmallFry);
    freezeAllBut({fry});
    const float T = g->tileSize, u = g->unit;
    const float s = 1.25f * u;
    struct Case {
        int col;
        float before, after;
        float dx, dy;  // in multiples of the speed; (-1, 0) on the level
    };
    const Case cases[] = {
        {6, 0, -3, -0.7f, -0.7f},   {6, -44, -47, -0.7f, -0.7f}, {6, -45, -45, -0.7f, -0.7f},
        {8, 0, 3, -0.7f, 0.7f},     {8, 45, 45, -0.7f, 0.7f},
        {10, 0, -3, -0.8f, -0.4f},  {10, -24, -25, -0.8f, -0.4f}, {10, -30, -27, -0.8f, -0.4f},
        {10, -25, -25, -0.8f, -0.4f},
        {12, 0, 3, -0.8f, 0.4f},    {12, 24, 25, -0.8f, 0.4f},   {12, 30, 27, -0.8f, 0.4f},
        {14, 0, -3, -0.7f, -0.7f},  // the filler under a steep slope
        {16, 10, 7, -1.f, 0.f},     {16, -2, 0, -1.f, 0.f},      {16, 2.5f, -0.5f, -1.f, 0.f},
    };
    for (const Case& c : cases) {
        // Feet in the middle of the slope's row; on the level, on the ground.
        const eng::Vec2 at{(c.col + 0.5f) * T, c.dy == 0.f ? 2 * T + 0.17f * T : 2.5f * T};
        putOnMapAt(fry, at);
        fry->objSpeed = s;
        fry->setRotation(c.before);
        step();
        EXPECT_EQ(fry->rotation(), c.after) << c.col << " from " << c.before;
        EXPECT_NEAR(onMapOf(fry).x - at.x, c.dx * s, 1e-4) << c.col;
        EXPECT_NEAR(onMapOf(fry).y - at.y, c.dy * s, 1e-4) << c.col;
    }
    // Walking down a steep slope from level ground it stops at 45 exactly; from
    // a gentle slope's 25 at 46.
    for (auto [from, to] : {std::pair{0.f, -45.f}, {-25.f, -46.f}}) {
        fry->setRotation(from);
        for (int i = 0; i < 20; ++i) {
            putOnMapAt(fry, {6.5f * T, 2.5f * T});
            step();
        }
        EXPECT_EQ(fry->rotation(), to) << from;
    }
}

// Feet a rounding error below a grid line stand on it: a walker moved with
// the world while it waited comes out a few thousandths of a pixel under
// its cell's lower edge, and must not drop a whole cell from there.
TEST_F(EnemyTest, AWalkerAHairBelowItsGroundLineStaysOnIt) {
    ASSERT_TRUE(play(enemy_test::enemyMap({"..S.....f..........."})));
    eng::Sprite* fry = find(obj::enemy::kSmallFry);
    freezeAllBut({fry});
    const float T = g->tileSize;
    const float ground = 2 * T + 0.17f * T;
    for (float below : {0.f, 0.002f, 0.05f}) {
        putOnMapAt(fry, {8.5f * T, 2 * T - below});
        step();
        EXPECT_NEAR(onMapOf(fry).y, ground, 1e-3) << below << " px below";
    }
}

// p counts down from -79: at once it wraps to 79 with the speed turned, so
// the bird swings out, stops and turns at p = 0 (frame 80), swings back past
// its start (frame 159) to the other end (turning at frame 239) and is home
// at frame 318.
TEST_F(EnemyTest, TheBirdSwingsOutAndBackIn318Frames) {
    ASSERT_TRUE(play(enemy_test::enemyMap({"..S.................d"}), enemy_test::wideView()));
    eng::Sprite* bird = find(obj::enemy::kBird);
    freezeAllBut({bird});
    bird->objPhase = -79.f;
    bird->objSpeed = g->unit;
    const float u = g->unit;
    const float x0 = onMapOf(bird).x, y0 = onMapOf(bird).y, scale0 = bird->scaleX();
    const float reach = 3160.f / 27 * u;  // (1 + ... + 79) / 27
    std::vector<float> x(1, x0);
    std::vector<int> flips;
    for (int frame = 1; frame <= 318; ++frame) {
        const float scale = bird->scaleX();
        step();
        x.push_back(onMapOf(bird).x);
        if (bird->scaleX() != scale) flips.push_back(frame);
    }
    EXPECT_EQ(flips, (std::vector<int>{80, 239}));
    EXPECT_NEAR(x[80], x0 - reach, 1e-2);
    EXPECT_NEAR(x[159], x0, 1e-2);
    EXPECT_NEAR(x[239], x0 + reach, 1e-2);
    EXPECT_NEAR(x[318], x0, 1e-2);
    EXPECT_EQ(bird->scaleX(), scale0);
    EXPECT_EQ(onMapOf(bird).y, y0) << "a level swing";
    for (int f = 1; f <= 318; ++f) {
        EXPECT_GE(x[f], x0 - reach - 1e-2);
        EXPECT_LE(x[f], x0 + reach + 1e-2);
    }
}

// Out from 150 to 51, sinks 49 frames, hidden to -50, rises 49 frames (its
// spin and growth at -60), out again; 300 frames a cycle.
TEST_F(EnemyTest, ThePincherComesOutWaitsAndSinksBack) {
    play_test::Try t = play_test::inWindow(800.f, 480.f);  // layer scale 1.5
    ASSERT_TRUE(play(enemy_test::enemyMap({"..S.................p"}), t));
    eng::Sprite* pincher = find(obj::enemy::kPincher);
    freezeAllBut({pincher});
    pincher->objPhase = 90.f;
    const float s = pincher->objSpeed;
    const float y0 = onMapOf(pincher).y;
    std::vector<float> y(1, y0);
    std::vector<int> in, out;
    for (int frame = 1; frame <= 240; ++frame) {
        audio_->clear();
        step();
        y.push_back(onMapOf(pincher).y);
        if (played("BowlBeetleIn.ogg")) in.push_back(frame);
        if (played("BowlBeetleOut.ogg")) out.push_back(frame);
        if (frame == 150) {
            EXPECT_FLOAT_EQ(pincher->scale(), 0.2f) << "small as it comes out";
        }
    }
    EXPECT_EQ(in, (std::vector<int>{40}));
    EXPECT_EQ(out, (std::vector<int>{150}));
    EXPECT_EQ(y[40], y0);
    EXPECT_NEAR(y[89], y0 - 49 * s, 1e-3);
    EXPECT_NEAR(y[140], y0 - 49 * s, 1e-3) << "hidden";
    EXPECT_NEAR(y[189], y0, 1e-3);
    EXPECT_EQ(pincher->objPhase, 150.f);
    EXPECT_FLOAT_EQ(pincher->scale(), 1.f / g->layerScale);
}

// A sniper on a ledge at the right, five tiles up, in a view wide enough to
// hold it and the player wherever the cases put him.
class Sniper : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        pack::LevelFixture map = enemy_test::enemyMap({"..S"});
        map.paint(30, 10, {"N", "#"}, enemy_test::enemyLegend());
        ASSERT_TRUE(play(map, enemy_test::wideView()));
        for (int part = 0; part < 3; ++part) parts[part] = find(obj::enemy::kSniper, part);
        ASSERT_TRUE(parts[0] && parts[1] && parts[2]);
        ASSERT_EQ(parts[2]->objPhase, 2.f);
        arm = parts[2];
    }
    // The bullets fired since `from`, hidden at once so that they hurt nobody.
    int bulletsSince(int from) {
        int n = 0;
        for (int i = from; i < g->projectiles->count(); ++i) {
            g->projectiles->at(i)->setVisible(false);
            ++n;
        }
        return n;
    }
    eng::Sprite* parts[3] = {};
    eng::Sprite* arm = nullptr;
};

TEST_F(Sniper, FirstShotAfterEightyFramesThenOneEvery292) {
    const float T = g->tileSize;
    standAt(5 * T);
    arm->objSpeed = 200.f;  // as built
    std::vector<int> shots;
    for (int frame = 1; frame <= 700; ++frame) {
        const int before = g->projectiles->count();
        standAt(5 * T);
        step();
        if (bulletsSince(before)) shots.push_back(frame);
        if (frame == 80) {
            EXPECT_TRUE(shows(arm, "Sniper_Arm_0001.png"));
        }
        if (frame == 83) {
            EXPECT_TRUE(shows(arm, "Sniper_Arm_0002.png"));
        }
        if (frame == 89) {
            EXPECT_TRUE(shows(arm, "Sniper_Arm_0004.png"));
        }
        if (frame == 92) {
            EXPECT_TRUE(shows(arm, "Sniper_Arm_0005.png"));
            EXPECT_EQ(arm->objSpeed, 0.f) << "the rhythm starts over";
        }
    }
    EXPECT_EQ(shots, (std::vector<int>{80, 372, 664}));
    EXPECT_EQ(played("Goblins.ogg"), 3);
    EXPECT_EQ(played("GoblinShoot.ogg"), 3);
    // Head and arm look at the player; the body does not turn.
    EXPECT_LT(parts[1]->rotation(), 0.f);
    EXPECT_LT(arm->rotation(), 0.f);
    EXPECT_EQ(parts[0]->rotation(), 0.f);
}

TEST_F(Sniper, ThePlayerOnItsRightIsNeverShot) {
    standAt(33 * g->tileSize);
    arm->objSpeed = 279.f;
    for (int frame = 1; frame <= 400; ++frame) {
        standAt(33 * g->tileSize);
        step();
        ASSERT_EQ(g->projectiles->count(), 0) << frame;
        EXPECT_EQ(arm->objSpeed, 0.f);
        EXPECT_TRUE(shows(arm, "Sniper_Arm_0005.png"));
    }
    // The aim eases towards its rest angle of 5 and stays within 1.75 of it.
    EXPECT_NEAR(parts[1]->rotation(), 5.f, 1.75f);
}

// The bullet flies 3u a frame towards a point one tile above the player's
// feet, starting ten frames ahead; aimed steeper than 30 degrees down it
// flies along the steepest way instead.
TEST_F(Sniper, TheBulletFliesAtThePlayerOrAlongTheSteepestAim) {
    const float T = g->tileSize, u = g->unit;
    // Near enough for the bullet not to be out of the view at once.
    for (float col : {15.f, 25.f}) {
        standAt(col * T);
        arm->objSpeed = 279.f;
        const int before = g->projectiles->count();
        const eng::Vec2 from = onMapOf(arm), feet = onMap();
        step();
        ASSERT_EQ(g->projectiles->count(), before + 1) << col;
        eng::Sprite* bullet = g->projectiles->last();
        bullet->setVisible(false);
        EXPECT_EQ(bullet->objIndex, 1);
        EXPECT_EQ(bullet->objPhase, 1.f);
        EXPECT_EQ(bullet->scale(), 0.8f);
        EXPECT_EQ(bullet->parent(), g);
        EXPECT_EQ(bullet->zOrder(), 1);
        const double dx = from.x - feet.x, dy = from.y - feet.y - T;
        const double D = std::sqrt(dx * dx + dy * dy);
        const bool steepest = -std::atan2(dy, dx) * 180 / M_PI <= -30;
        EXPECT_EQ(steepest, col == 25.f);
        const double vx = steepest ? -0.872 * 3 * u : -dx / D * 3 * u;
        const double vy = steepest ? -0.489 * 3 * u : -dy / D * 3 * u;
        EXPECT_NEAR(bullet->objVelX, vx, 1e-4);
        EXPECT_NEAR(bullet->objVelY, vy, 1e-4);
        // Ten frames ahead, and this frame's flight.
        EXPECT_NEAR(onMapOf(bullet).x, from.x + 11 * vx, 1e-3);
        EXPECT_NEAR(onMapOf(bullet).y, from.y - 0.1 * T + 11 * vy, 1e-3);
        if (steepest) {
            EXPECT_EQ(arm->rotation(), -30.f);
        }
    }
}

// A bullet costs health whatever the player's countdown says; only a won
// level stops it. It leaves one dust puff, also when it bursts on a wall in
// the same frame.
TEST_F(Sniper, ABulletHurtsThroughEveryGateButTheLevelsEnd) {
    const float T = g->tileSize;
    struct Case {
        const char* name;
        int invulnerable;
        bool hidden, won, inWall;
        int lost;
    };
    const Case cases[] = {
        {"open", 0, false, false, false, 1},
        {"blinking after a hit", 59, false, false, false, 1},
        {"invulnerability power-up", 600, false, false, false, 1},
        {"hidden mode", 1, true, false, false, 1},
        {"level won", 0, false, true, false, 0},
        {"on a wall", 0, false, false, true, 1},
    };
    // Near enough for the bullet not to be out of the view at once.
    for (const Case& c : cases) {
        standAt(18 * T);
        g->gui->health = 3;
        arm->objSpeed = 279.f;
        step();
        eng::Sprite* bullet = g->projectiles->last();
        g->itemsLayer->setTileGID(c.inWall ? 3 : 0, 18, 14);
        // Next frame it moves onto the player's middle, in column 18.
        const eng::Vec2 onto = g->player->position() + eng::Vec2(0.f, T) - eng::Vec2(bullet->objVelX, bullet->objVelY);
        bullet->setPosition(onto);
        g->invulnerableFrames = c.invulnerable;
        g->hiddenMode = c.hidden;
        g->levelFinished = c.won;
        audio_->clear();
        step();
        EXPECT_EQ(health(), 3 - c.lost) << c.name;
        EXPECT_FALSE(bullet->isVisible()) << c.name;
        EXPECT_EQ(played("ShootWall.wav"), c.inWall ? 1 : 0) << c.name;
        int puffs = 0;
        for (const eng::Ptr<eng::Node>& n : g->tileMap->children()) {
            auto* s = dynamic_cast<eng::Sprite*>(n.get());
            if (s && s->texture() == g->dustBatch->texture() && s->zOrder() == 10 && s->objKind == 2.f) ++puffs;
        }
        EXPECT_EQ(puffs, 1) << c.name;
        // Clean up for the next case.
        for (const eng::Ptr<eng::Node>& n : std::vector<eng::Ptr<eng::Node>>(g->tileMap->children())) {
            auto* s = dynamic_cast<eng::Sprite*>(n.get());
            if (s && s->texture() == g->dustBatch->texture() && s->zOrder() == 10) g->tileMap->removeChild(s);
        }
        g->hiddenMode = false;
        g->levelFinished = false;
        g->itemsLayer->setTileGID(0, 18, 14);
    }
}

}  // namespace
