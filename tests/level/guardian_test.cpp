// The guardian fight: where the arena puts the world, a guardian's fight
// from the hand-over to the gem, and the wizard's script on level 64 by the
// beat's ticks, with the blocks his lift-off breaks. The fight is entered
// past the level's end and the hits are pine cones thrown at the guardian
// (guardian_fixture.h).
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "guardian_fixture.h"

namespace {

using guardian_test::coneFromBehind;
using guardian_test::guardianOf;
using guardian_test::toTheLevelEnd;
using level::obj::Guardian;
using pack::Layer;
using play_test::PlayTest;
namespace tile = level::tile;

// A guardian level: ground all along, the guardian on it in the arena.
constexpr int kGuardianColumn = 283;
pack::LevelFixture guardianLevel() {
    pack::LevelFixture map = play_test::wideMap({"..S.."});
    map.set(Layer::Info, kGuardianColumn, 15, tile::kGuardian);
    return map;
}

// Level 64's tower, 48 x 198: the start at its foot, the arena's floor in
// row 9 with the wizard on it, and stone blocks high up (rows 5 and 6) and
// lower down (row 20).
constexpr int kWizardColumn = 20;
pack::LevelFixture tower() {
    pack::LevelFixture map(48, 198);
    map.fill(Layer::Items, 0, 196, 48, 2, 3);
    map.set(Layer::Info, 5, 15, tile::kStart);
    map.fill(Layer::Items, 0, 9, 48, 1, 3);
    map.set(Layer::Info, kWizardColumn, 8, tile::kGuardian);
    for (int row : {5, 6, 20}) map.set(Layer::Items, 30, row, tile::kStoneBlock);
    return map;
}

play_test::Try onLevel(int level, int graphics, float width = 480.f, float height = 320.f) {
    play_test::Try t;
    t.level = level;
    t.graphicsLevel = graphics;
    t.width = width;
    t.height = height;
    return t;
}

class GuardianFight : public PlayTest {
protected:
    // Passes the level's end, then steps until the arena is set up behind
    // the black (touches are on again) and the view has settled.
    void enterArena() {
        handOver();
        driver.stepUntil([&] { return g->isTouchEnabled(); }, 120);
        step(30);
    }
    // Steps until the level-end test has handed over.
    void handOver() {
        toTheLevelEnd(*g);
        driver.stepUntil([&] { return g->bossFightStarted; }, 5);
        ASSERT_TRUE(g->bossFightStarted);
        EXPECT_FALSE(g->isTouchEnabled()) << "touches off until the arena is ready";
    }
    void hit(eng::Sprite* s) { coneFromBehind(*g, driver, s); }
    bool isPaused(eng::Node* n) const { return n->isPaused(); }
    float onMapX(const eng::Node* n) const { return n->positionX() - g->tileMap->positionX(); }
};

// ---- the arena ----------------------------------------------------------------------------

struct ArenaCase {
    const char* name;
    int level, graphics;
    float width, height;
    eng::Vec2 map, player;
    float limitRight, limitLeft;
    bool tree, backgrounds, water;
};

class Arena : public GuardianFight, public ::testing::WithParamInterface<ArenaCase> {};

TEST_P(Arena, PutsTheWorldWhereTheFightIs) {
    const ArenaCase& c = GetParam();
    ASSERT_TRUE(
        play(c.level == 64 ? tower() : guardianLevel(), onLevel(c.level, c.graphics, c.width, c.height)));
    const float cameraBefore = g->cameraOffsetY;
    const eng::Vec2 rainbow = g->goalRainbow->position();
    const eng::Vec2 guardianOnMap = guardianOf(*g)->position() - g->tileMap->position();
    const eng::Vec2 mapBefore = g->tileMap->position();
    EXPECT_FALSE(guardianOf(*g)->isVisible());

    // As the hand-over's fade calls it, with touches off.
    g->bossFightStarted = true;
    g->setTouchEnabled(false);
    g->StartBossFight();

    EXPECT_EQ(g->tileMap->position(), c.map);
    EXPECT_EQ(g->player->position(), c.player);
    EXPECT_NEAR(g->scrollLimitRight, c.limitRight, 1e-3);
    EXPECT_NEAR(g->scrollLimitLeft, c.limitLeft, 1e-3);
    EXPECT_EQ(g->cameraOffsetY, c.level == 64 ? c.map.y : cameraBefore);
    // The objects of the layer keep their places on the map; the rainbow goes aside.
    const eng::Vec2 guardianNow = guardianOf(*g)->position() - g->tileMap->position();
    EXPECT_NEAR(guardianNow.x, guardianOnMap.x, 1e-2);
    EXPECT_NEAR(guardianNow.y, guardianOnMap.y, 1e-2);
    const eng::Vec2 shift = mapBefore - c.map;
    EXPECT_NEAR(g->goalRainbow->positionX(), rainbow.x - shift.x - 850.f * g->unit, 1e-2);
    EXPECT_NEAR(g->goalRainbow->positionY(), rainbow.y - 2.f * shift.y, 1e-2);

    bool tree = false;
    for (const eng::Ptr<eng::Node>& n : g->tileMap->children()) {
        auto* s = dynamic_cast<eng::Sprite*>(n.get());
        if (s && s->texture() && s->texture()->source().find("Tree.png") != std::string::npos) {
            tree = true;
            EXPECT_EQ(s->position(), eng::Vec2(7750.f, 81.f));
            EXPECT_FLOAT_EQ(s->scale(), 1.09f);
        }
    }
    EXPECT_EQ(tree, c.tree);
    EXPECT_EQ(g->background1->isVisible(), c.backgrounds);
    EXPECT_EQ(g->background2->isVisible(), c.backgrounds);
    EXPECT_EQ(g->waterLayer->isVisible(), c.water);
    EXPECT_TRUE(g->gui->wizardBalken->isVisible());
    EXPECT_TRUE(g->isTouchEnabled());
    step();
    EXPECT_TRUE(guardianOf(*g)->isVisible()) << "seen all through its fight";
}

// 800 x 480: layer scale 1.5, zoom margin 133.33; the right limit gains the
// window's extra width and both lose the margin.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Levels, Arena,
    ::testing::Values(
        ArenaCase{"level8_graphics2", 8, 2, 480, 320, {-7279, 0}, {105, 95}, -7505, -7270, false, false, true},
        ArenaCase{"level8_graphics3", 8, 3, 480, 320, {-7279, 0}, {105, 95}, -7505, -7270, true, false, true},
        ArenaCase{"level8_graphics4", 8, 4, 480, 320, {-7279, 0}, {105, 95}, -7505, -7270, true, true, true},
        ArenaCase{"level16_wide", 16, 3, 800, 480, {-7279.f + 400.f / 3.f, 0}, {400.f / 3.f + 105.f, 95},
                  -7505.f + 320.f - 400.f / 3.f, -7270.f + 400.f / 3.f, false, false, true},
        ArenaCase{"level64", 64, 3, 480, 320, {-329.5f, -5061}, {96, 44}, -540, -330, false, false, true},
        ArenaCase{"level64_graphics2", 64, 2, 480, 320, {-329.5f, -5061}, {96, 44}, -540, -330, false, false,
                  false}),
    [](const ::testing::TestParamInfo<ArenaCase>& i) { return std::string(i.param.name); });
// clang-format on

// ---- a guardian's fight -----------------------------------------------------------------------

TEST_F(GuardianFight, FromTheHandOverToTheGem) {
    ASSERT_TRUE(play(guardianLevel(), onLevel(8, 3)));
    eng::Sprite* s = guardianOf(*g);
    ASSERT_TRUE(s);
    Guardian words(*s);
    const float u = g->unit, T = g->tileSize;
    enterArena();
    ASSERT_NEAR(g->tileMap->positionX(), -7279.f, 10.f);
    // Standing right on the floor's top, its side probes read the floor's
    // cells as a wall: the walker turned it round on its first step, and it
    // walks away to the right at its first speed.
    EXPECT_EQ(s->scaleX(), -1.f);
    EXPECT_EQ(words.speed, -1.25f * u);

    // Walking: the run pictures by the beat's step, the arm swinging.
    for (int i = 0; i < 8; ++i) {
        const int stepNow = GameScene::animationStep;
        beat();
        EXPECT_TRUE(shows(s, ("Guardian_run_000" + std::to_string(stepNow + 1) + ".png").c_str()));
        EXPECT_FALSE(isPaused(g->guardianArm));
    }

    // Three hits on level 8, each a cone from behind. After each counted hit
    // it turns, stands with its arm still through the blink, then walks
    // faster the way it now faces: 1.75 after the first (to the left), 2.25
    // after the second (to the right), as u + 0.75 and 1.5u + 0.75. In the
    // tick its blink ends it moves twice: once as its speed comes back and
    // once in the frame's walk.
    const float speeds[] = {u + 0.75f, -(1.5f * u + 0.75f)};
    for (float speed : speeds) {
        const float scale = s->scaleX();
        const int score0 = g->gui->score;
        hit(s);
        EXPECT_EQ(g->gui->score, score0 + 300);
        EXPECT_EQ(s->scaleX(), -scale);
        EXPECT_EQ(words.speed, 0.f);
        EXPECT_EQ(g->guardianArm->opacity(), 150);
        beat();
        EXPECT_TRUE(shows(s, "Guardian_Idle.png"));
        EXPECT_TRUE(isPaused(g->guardianArm));
        const float x = onMapX(s);
        driver.stepUntil([&] { return words.speed != 0.f; }, 60);
        EXPECT_EQ(words.speed, speed);
        EXPECT_NEAR(onMapX(s), x - 2 * speed, 1e-3);
        EXPECT_EQ(g->guardianArm->opacity(), 255);
        beat();
        EXPECT_FALSE(isPaused(g->guardianArm));
    }
    EXPECT_EQ(words.phase, 3.f);

    // The fatal hit: it stops; on the next tick the gem comes out of it.
    audio_->clear();
    hit(s);
    EXPECT_EQ(words.phase, 10.f);
    EXPECT_EQ(words.speed, 0.f);
    EXPECT_EQ(g->gem, nullptr);
    beat();
    ASSERT_TRUE(g->gem);
    ASSERT_TRUE(g->gemShine);
    EXPECT_EQ(played("KillGuardian.ogg"), 1);
    EXPECT_EQ(played("GemOutOfGuardian.ogg"), 1);
    EXPECT_EQ(g->gem->parent(), g->tileMap);
    EXPECT_EQ(g->gem->zOrder(), 2);
    EXPECT_FALSE(g->guardianArm->isVisible());
    EXPECT_TRUE(shows(s, "Guardian_death_0001.png"));

    // Twelve death pictures once; the last stays while the counter goes on.
    for (int n = 2; n <= 12; ++n) {
        beat();
        char name[32];
        std::snprintf(name, sizeof name, "Guardian_death_%04d.png", n);
        EXPECT_TRUE(shows(s, name)) << name;
    }
    for (int i = 0; i < 3; ++i) beat();
    EXPECT_TRUE(shows(s, "Guardian_death_0012.png"));
    EXPECT_EQ(words.phase, 25.f);
    EXPECT_EQ(played("KillGuardian.ogg"), 1);

    // The gem rose 2 tiles above the point beside the guardian's head, aside
    // by a tile on the side it faces (scale -1 after the first step's turn
    // and two counted hits: left).
    step(200);
    ASSERT_EQ(s->scaleX(), -1.f);
    const eng::Vec2 gemOnScreen = g->gem->position() + g->tileMap->position();
    EXPECT_NEAR(gemOnScreen.x, s->positionX() - T, 1e-3);
    EXPECT_NEAR(gemOnScreen.y, s->positionY() + 4.f * T, 1e-3);
    EXPECT_EQ(g->gemShine->position(), g->gem->position());
}

TEST_F(GuardianFight, TheGemSparklesFivePicturesThenHoldsFive) {
    ASSERT_TRUE(play(guardianLevel(), onLevel(8, 3)));
    eng::Sprite* s = guardianOf(*g);
    enterArena();
    for (int i = 0; i < 2; ++i) {
        hit(s);
        step(60);
    }
    hit(s);
    beat();
    ASSERT_TRUE(g->gem);
    std::string seen;
    for (int i = 0; i < 20; ++i) {
        beat();
        for (int n = 1; n <= 5; ++n)
            if (shows(g->gem, ("Gem_000" + std::to_string(n) + ".png").c_str())) seen += char('0' + n);
    }
    EXPECT_EQ(seen, "12345111111234511111");
}

// ---- the wizard ------------------------------------------------------------------------------

class Wizard : public GuardianFight {
protected:
    // The wizard's picture now: "stand 3", "fly 1", "liftoff 2".
    std::string picture() const {
        const char* kinds[] = {"Wizard_Shoot_stand_%04d.png", "Wizard_Shoot_fly_%04d.png",
                               "Wizard_liftoff_%04d.png"};
        const char* names[] = {"stand", "fly", "liftoff"};
        for (int k = 0; k < 3; ++k)
            for (int n = 1; n <= 13; ++n) {
                char name[40];
                std::snprintf(name, sizeof name, kinds[k], n);
                if (shows(w, name)) return std::string(names[k]) + " " + std::to_string(n);
            }
        return "?";
    }
    void start(bool enter = true) {
        ASSERT_TRUE(play(tower(), onLevel(64, 3)));
        w = guardianOf(*g);
        ASSERT_TRUE(w);
        if (enter) enterArena();
        audio_->clear();
    }
    // His bolts are put out as soon as the beat has made them (at the end
    // of a tick), so that they hurt nobody; every tick here ends with it.
    void putOutBolts() {
        for (const eng::Ptr<eng::Sprite>& p : *g->projectiles)
            if (shows(p.get(), "Wizard_lightning.png")) p->setVisible(false);
    }
    void step(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) {
            PlayTest::step();
            putOutBolts();
        }
    }
    int stepUntil(const std::function<bool()>& done, int most) {
        return driver.stepUntil(
            [&] {
                putOutBolts();
                return done();
            },
            most);
    }
    int beat() {
        const int before = GameScene::animationStep;
        return stepUntil([before] { return GameScene::animationStep != before; }, 10);
    }
    // A cone from four tiles to his left (-1) or right (1).
    void hit(float side) { guardian_test::coneFrom(side, *g, driver, w, [this] { putOutBolts(); }); }
    // Hits from the left until the lift-off has begun (the bar's last hit
    // above half depends on the window's scale).
    void hitUntilLiftOff() {
        Guardian words(*w);
        for (int i = 0; i < 8 && words.cycleFrame < 50; ++i) {
            hit(-1.f);
            stepUntil([&] { return w->numberOfRunningActions() == 0 || words.cycleFrame >= 50; }, 60);
        }
    }
    // A cycle of 25 beats' pictures.
    std::vector<std::string> cycle() {
        std::vector<std::string> seen;
        for (int i = 0; i < 25; ++i) {
            beat();
            seen.push_back(picture());
        }
        return seen;
    }
    int lightnings() const {
        int n = 0;
        for (const eng::Ptr<eng::Sprite>& p : *g->projectiles)
            if (shows(p.get(), "Wizard_lightning.png")) ++n;
        return n;
    }
    eng::Sprite* w = nullptr;
};

std::vector<std::string> shootingCycle(const char* kind) {
    std::vector<std::string> v;
    for (int k = 1; k <= 25; ++k) v.push_back(std::string(kind) + " " + std::to_string(k <= 13 ? k : 27 - k));
    return v;
}

TEST_F(Wizard, RestsThenShootsEveryOtherCycleThenLiftsOffAndFlies) {
    start(false);
    Guardian words(*w);
    // From the hand-over on he ticks; the first cycle rests.
    handOver();
    EXPECT_EQ(cycle(), std::vector<std::string>(25, "stand 1"));
    // Standing right on the floor's top, his side probes read the floor's
    // cells as a wall: the walker turned him round on his first step, to the
    // player on his left.
    EXPECT_EQ(w->scaleX(), 1.f);

    // A shooting cycle: the thunder at its first tick, the lightning at its
    // 14th; already facing the player, he does not turn and stays standing.
    const std::vector<std::string> shoot = cycle();
    EXPECT_EQ(shoot, shootingCycle("stand"));
    EXPECT_EQ(played("WizardThunderbolt.ogg"), 1);
    ASSERT_EQ(lightnings(), 1);
    EXPECT_EQ(w->scaleX(), 1.f) << "the player is left of him";
    EXPECT_EQ(words.speed, 0.f);

    eng::Sprite* bolt = g->projectiles->last();
    level::obj::Projectile shot(*bolt);
    EXPECT_EQ(shot.owner, level::obj::projectile::kBullet);
    EXPECT_EQ(shot.flight, level::obj::projectile::kFlying);
    EXPECT_NEAR(std::hypot(shot.velX, shot.velY), 4.f * g->unit, 1e-4);
    EXPECT_LT(shot.velX, 0.f);
    EXPECT_EQ(bolt->parent(), static_cast<eng::Node*>(g));
    EXPECT_EQ(bolt->zOrder(), 1);

    // Resting again, then shooting.
    EXPECT_EQ(cycle(), std::vector<std::string>(25, "stand 1"));
    EXPECT_EQ(cycle(), shootingCycle("stand"));
    EXPECT_EQ(lightnings(), 2);

    // Five hits take the bar below half: the lift-off, 16 ticks, then flying.
    hitUntilLiftOff();
    EXPECT_LT(g->gui->wizardBalken->scaleX(), 0.5f);
    // (The beat may have ticked once in the tick the lift-off began.)
    ASSERT_GE(words.cycleFrame, 50);
    ASSERT_LE(words.cycleFrame, 51);
    int ticks = words.cycleFrame - 50;
    std::vector<std::string> liftOff;
    if (ticks == 1) liftOff.push_back(picture());
    while (words.flying == 0 && ticks < 30) {
        beat();
        liftOff.push_back(picture());
        ++ticks;
    }
    EXPECT_EQ(ticks, 16);
    EXPECT_EQ(liftOff, (std::vector<std::string>{"liftoff 1", "liftoff 2", "liftoff 3", "liftoff 4",
                                                 "liftoff 5", "liftoff 5", "liftoff 5", "liftoff 5",
                                                 "liftoff 5", "liftoff 5", "liftoff 5", "liftoff 5",
                                                 "liftoff 5", "liftoff 5", "liftoff 5", "liftoff 5"}));
    EXPECT_EQ(std::fabs(words.speed), 1.5f * g->unit);
    // Flying and hurt below half, he shoots every cycle, on the wing (once
    // a cycle he had begun resting has run out).
    if (words.phase != 0.f) {
        EXPECT_EQ(cycle(), std::vector<std::string>(25, "fly 1"));
    }
    EXPECT_EQ(cycle(), shootingCycle("fly"));
    EXPECT_EQ(cycle(), shootingCycle("fly"));
}

TEST_F(Wizard, WalksOnceTheBarFallsBelowThreeQuartersAndStandsStillUnderHalf) {
    start();
    Guardian words(*w);
    // Every cone from his right: at his first shot he turns to the player
    // (scale -1: facing right) and keeps facing him.
    hit(1.f);  // 0.77: still standing
    step(60);
    EXPECT_EQ(words.speed, 0.f);
    hit(1.f);  // 0.69: he walks the way he faces (-1: right)
    step(60);
    EXPECT_EQ(w->scaleX(), -1.f);
    EXPECT_EQ(words.speed, -g->unit);
    for (int i = 0; i < 3; ++i) {
        hit(1.f);
        EXPECT_EQ(words.speed, i < 2 ? -g->unit : 0.f) << "below half he stops to take the hit";
        step(60);
    }
}

TEST_F(Wizard, LiftOffBreaksTheHighBlocksEachOnce) {
    start();
    const float u = g->unit;
    std::vector<eng::Sprite*> blocks;
    for (const eng::Ptr<eng::Sprite>& s : *g->mapObjects)
        if (s->objKind == 0.f) blocks.push_back(s.get());
    ASSERT_EQ(blocks.size(), 3u);  // rows 5, 6, 20 (top first)
    // The row-6 block a hair higher than its cell: the row is rounded, not cut.
    blocks[1]->setPositionY(blocks[1]->positionY() + 0.01f);
    const float x5 = blocks[0]->positionX(), x20 = blocks[2]->positionX();
    const float y = w->positionY();
    hitUntilLiftOff();
    EXPECT_EQ(w->positionY(), y + 5.f * u);
    EXPECT_EQ(level::tileAt(g->itemsLayer, 30, 5), 0);
    EXPECT_EQ(level::tileAt(g->itemsLayer, 30, 6), 0);
    EXPECT_EQ(level::tileAt(g->itemsLayer, 30, 20), tile::kStoneBlock);
    EXPECT_EQ(blocks[0]->positionX(), x5 + 90000.f);
    EXPECT_EQ(blocks[1]->positionX(), x5 + 90000.f);
    EXPECT_EQ(blocks[2]->positionX(), x20) << "at or below 5000u a block stays";

    // Hit again during the lift-off: it starts again, and breaks nothing
    // twice. (Meanwhile, with nothing under him, the walker lifts him on; in
    // the tick his blink ends he rises by the 5u of the new start alone.)
    hit(-1.f);
    float before = w->positionY();
    stepUntil(
        [&] {
            if (w->numberOfRunningActions() == 0) return true;
            before = w->positionY();
            return false;
        },
        60);
    EXPECT_GT(before, y + 5.f * u);
    EXPECT_EQ(w->positionY(), before + 5.f * u);
    EXPECT_GE(level::obj::Guardian(*w).cycleFrame, 50);
    EXPECT_LE(level::obj::Guardian(*w).cycleFrame, 51);
    EXPECT_EQ(blocks[0]->positionX(), x5 + 90000.f);
    EXPECT_EQ(blocks[1]->positionX(), x5 + 90000.f);
}

TEST_F(Wizard, BlocksBelowTheArenaStayInTheWideWindowsTileSize) {
    // T = 54: row 20 lies at 9701 pixels of the map, above 5000 but below 5000u.
    ASSERT_TRUE(play(tower(), onLevel(64, 3, 1280, 800)));
    w = guardianOf(*g);
    enterArena();
    hitUntilLiftOff();
    ASSERT_GE(level::obj::Guardian(*w).cycleFrame, 50);
    EXPECT_EQ(level::tileAt(g->itemsLayer, 30, 5), 0);
    EXPECT_EQ(level::tileAt(g->itemsLayer, 30, 20), tile::kStoneBlock);
}

TEST_F(Wizard, TheFatalHitWinsTheLevelWhenItsFadeEnds) {
    start();
    for (int i = 0; i < 9; ++i) {
        hit(-1.f);
        step(60);
    }
    audio_->clear();
    hit(-1.f);
    EXPECT_LE(g->gui->wizardBalken->scaleX(), 0.05f);
    EXPECT_EQ(played("WizardDie.ogg"), 1);
    // His pictures stop with the bar; 1.2 s of fading and 1 s of waiting, then
    // the win, counted from the tick of the hit.
    const std::string frozen = picture();
    const int ticks = stepUntil([&] { return g->levelFinished; }, 200);
    EXPECT_GE(ticks, 132);
    EXPECT_LE(ticks, 133);
    EXPECT_EQ(picture(), frozen);
    EXPECT_EQ(w->opacity(), 0);
    EXPECT_GT(g->player->numberOfRunningActions(), 0) << "the player fades out";
    step(320);
    EXPECT_EQ(g->player->opacity(), 0);
}

TEST_F(Wizard, NoWinWhenTheLevelIsAlreadyLost) {
    start();
    for (int i = 0; i < 9; ++i) {
        hit(-1.f);
        step(60);
    }
    hit(-1.f);
    g->gui->levelLost = true;
    step(140);
    EXPECT_FALSE(g->levelFinished);
}

TEST_F(Wizard, NoLightningWhenThePlayerStandsOnTheStaff) {
    start();
    Guardian words(*w);
    // At a shooting cycle's 14th tick: the player exactly where the aim
    // starts (the staff 2.2 tiles aside, 1.3 tiles up), so it has no way.
    while (!(words.phase == 0.f && words.cycleFrame == 14)) beat();
    const float T = g->tileSize;
    w->setScaleX(-1.f);
    w->setPosition(2.2f * T, 0.f);
    g->player->setPosition(0.f, 1.3f * T);
    const int before = lightnings();
    g->calcEndGegner(w, GameScene::animationStep);
    EXPECT_EQ(w->scaleX(), 1.f) << "he still turns to the player";
    EXPECT_EQ(lightnings(), before);
    EXPECT_EQ(words.cycleFrame, 15);
}

}  // namespace
