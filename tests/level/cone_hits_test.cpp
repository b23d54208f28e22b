// Thrown pine cones: what a cone does to each kind of enemy, which enemy it
// takes when it meets two, which terrain stops it, the blocks it breaks or
// opens, and the guardian's side rule and hits by level.
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "enemy_fixture.h"
#include "level/game_scene_play.h"

namespace {

using enemy_test::EnemyTest;
namespace obj = level::obj;

class Cones : public EnemyTest {
protected:
    // A cone thrown the way the player faces; it is the last projectile.
    eng::Sprite* throwCone(bool right = true) {
        g->gui->zapfen = 5;
        g->wallLeft = g->wallRight = false;
        g->player->setScaleX(right ? 1.f : -1.f);
        g->pushShoot();
        return g->projectiles->last();
    }
    // Steps until the cone is spent (at most a second).
    void untilSpent(eng::Sprite* cone) { driver.stepUntil([cone] { return !cone->isVisible(); }, 60); }
    // A cone placed so that this frame's flight brings it to a point of the map.
    void aimAt(eng::Sprite* cone, eng::Vec2 onMapAfter) {
        putOnMapAt(cone, onMapAfter - eng::Vec2(cone->objSpeed, 0.f));
    }
    // The dust puffs on the map now; earlier ones leave when their pictures
    // have played.
    std::set<eng::Sprite*> puffs() const {
        std::set<eng::Sprite*> on;
        for (const eng::Ptr<eng::Node>& c : g->tileMap->children()) {
            auto* s = dynamic_cast<eng::Sprite*>(c.get());
            if (s && s->texture() == g->dustBatch->texture() && s->zOrder() == 10) on.insert(s);
        }
        return on;
    }
    int newPuffs(const std::set<eng::Sprite*>& before) const {
        int n = 0;
        for (eng::Sprite* s : puffs()) n += before.count(s) == 0 ? 1 : 0;
        return n;
    }
};

// ---- against each kind -----------------------------------------------------------------
struct ConeCase {
    const char* name;
    float kind;         // the target as built
    int sniperPart;     // for the sniper, else -1
    float setKind;      // its kind word for the case (0: as built)
    bool hit;           // else the cone flies on
    float afterKind;
    const char* picture;  // shown after the hit, or null
    const char* sound;
    float pieceSpeed;  // the piece's speed in u, thrown right: it flies back left
};

// clang-format off
const ConeCase kConeCases[] = {
    {"small fry", 2, -1, 0, true, 30, "SmallFry_0009.png", "SquashBeetle.ogg", 0.7f},
    {"red snail", 3, -1, 0, true, 1000, "Snail_red_IntoShell0001.png", "ShootSnail.ogg", 2.5f},
    {"blue snail", 4, -1, 0, true, 1000, "Snail_blue_IntoShell0001.png", "ShootSnail.ogg", 2.5f},
    {"red shell", 3, -1, 1000, true, 100, "Snail_red_IntoShell0005.png", "ShootNormalEnemy.ogg", 2.5f},
    {"blue shell", 4, -1, 1200, true, 100, "Snail_blue_IntoShell0005.png", "ShootNormalEnemy.ogg", 2.5f},
    {"pincher", 6, -1, 0, true, 100, nullptr, "ShootNormalEnemy.ogg", 0.7f},
    {"spiky", 7, -1, 0, true, 100, nullptr, "ShootNormalEnemy.ogg", 0.7f},
    {"wasp", 8, -1, 0, true, 100, nullptr, "ShootNormalEnemy.ogg", 0.7f},
    {"fireball", 9, -1, 0, true, 100, nullptr, "ShootNormalEnemy.ogg", 0.7f},
    {"bird", 10, -1, 0, true, 100, nullptr, "ShootNormalEnemy.ogg", 0.7f},
    {"bumblebee", 11, -1, 0, true, 100, nullptr, "ShootNormalEnemy.ogg", 0.7f},
    {"fish", 12, -1, 0, true, 100, nullptr, "ShootNormalEnemy.ogg", 0.7f},
    {"jellyfish", 13, -1, 0, true, 100, nullptr, "ShootNormalEnemy.ogg", 0.7f},
    {"knocked up, still rising", 7, -1, 215, true, 100, nullptr, "ShootNormalEnemy.ogg", 0.7f},
    {"power-up rising out of its block", 1, -1, 610, true, 100, nullptr, "ShootNormalEnemy.ogg", 0.7f},
    {"sniper body", 5, 0, 0, true, 100, nullptr, "ShootNormalEnemy.ogg", 0.7f},
    {"sniper head", 5, 1, 0, false, 5, nullptr, nullptr, 0},
    {"sniper arm", 5, 2, 0, false, 5, nullptr, nullptr, 0},
    {"power-up", 1, -1, 0, false, 1, nullptr, nullptr, 0},
    {"squashed", 2, -1, 50, false, 50, nullptr, nullptr, 0},
    {"falling off the screen", 7, -1, 150, false, 150, nullptr, nullptr, 0},
};
// clang-format on

class ConeAgainstKinds : public Cones {
protected:
    void SetUp() override {
        Cones::SetUp();
        ASSERT_TRUE(play(enemy_test::enemyMap({"..S...f...r...n...p...y...W...F...d...e...k...j...N......4"})));
        for (const eng::Ptr<eng::Sprite>& s : *g->enemies) built[s.get()] = *s;
    }
    eng::Sprite* target(const ConeCase& c) {
        for (const auto& [s, record] : built)
            if (record.objKind == c.kind && (c.sniperPart < 0 || record.objPhase == c.sniperPart)) return s;
        return nullptr;
    }
    // Every object back as built and parked out of the view, the target just
    // past the view's right edge, level with the player: culling keeps it
    // hidden and still there, and a cone (which meets hidden enemies too)
    // reaches it well before it is a window width away from the player.
    void arrange(eng::Sprite* s, const ConeCase& c) {
        for (const auto& [o, record] : built) {
            static_cast<eng::GameObjectRecord&>(*o) = record;
            o->setVisible(false);
            o->setPosition(enemy_test::kOutOfView);
        }
        standAt(5 * g->tileSize);
        s->setPosition(g->winWidth + s->contentSize().width / 2 + 1.f, g->player->positionY());
        if (c.setKind != 0.f) s->objKind = c.setKind;
    }
    // Steps until the cone is spent or two tiles past the target.
    void untilPast(eng::Sprite* cone, const eng::Sprite* target) {
        driver.stepUntil(
            [&] { return !cone->isVisible() || cone->positionX() > target->positionX() + 2 * g->tileSize; }, 90);
    }
    std::map<eng::Sprite*, eng::GameObjectRecord> built;
};

TEST_F(ConeAgainstKinds, WhatAConeDoesToEachKind) {
    const float u = g->unit;
    for (const ConeCase& c : kConeCases) {
        SCOPED_TRACE(c.name);
        eng::Sprite* s = target(c);
        ASSERT_TRUE(s);
        arrange(s, c);
        const int score0 = score(), kills0 = kills();
        std::set<eng::Sprite*> pieces0;
        for (const eng::Ptr<eng::Sprite>& d : *g->debris) pieces0.insert(d.get());
        const std::set<eng::Sprite*> puffs0 = puffs();
        audio_->clear();
        eng::Sprite* cone = throwCone();
        untilPast(cone, s);
        EXPECT_FALSE(s->isVisible()) << "frozen all along";
        EXPECT_EQ(s->objKind, c.afterKind);
        if (!c.hit) {
            EXPECT_TRUE(cone->isVisible()) << "it flies on";
            EXPECT_EQ(score(), score0);
            EXPECT_EQ(kills(), kills0);
            continue;
        }
        EXPECT_FALSE(cone->isVisible());
        EXPECT_EQ(score(), score0 + 150);
        EXPECT_EQ(kills(), kills0 + 1);
        EXPECT_EQ(played(c.sound), 1);
        if (c.picture) {
            EXPECT_TRUE(shows(s, c.picture));
        }
        // One new piece; earlier ones may have fallen out of the level meanwhile.
        std::vector<eng::Sprite*> made;
        for (const eng::Ptr<eng::Sprite>& d : *g->debris)
            if (!pieces0.count(d.get())) made.push_back(d.get());
        ASSERT_EQ(made.size(), 1u);
        eng::Sprite* piece = made.front();
        EXPECT_FLOAT_EQ(piece->objVelX, -c.pieceSpeed * u) << "back against the cone's flight";
        EXPECT_EQ(piece->tag(), 100);
        EXPECT_EQ(piece->objKind, 1.f);
        EXPECT_EQ(piece->texture(), g->coneBatch->texture());
        EXPECT_EQ(newPuffs(puffs0), 1) << "and one dust puff";
        if (c.kind == obj::enemy::kSniper) {
            for (const auto& [o, record] : built) {
                if (record.objKind == obj::enemy::kSniper) {
                    EXPECT_EQ(o->objKind, 100.f) << "all three parts";
                }
            }
        }
    }
}

TEST_F(ConeAgainstKinds, TheFirstEnemyInTheArrayTakesTheCone) {
    eng::Sprite* fry = target(kConeCases[0]);
    eng::Sprite* spiky = target(kConeCases[6]);
    ASSERT_LT(g->enemies->indexOf(fry), g->enemies->indexOf(spiky));
    arrange(fry, kConeCases[0]);
    spiky->setPosition(fry->position());
    untilPast(throwCone(), fry);
    EXPECT_EQ(fry->objKind, 30.f);
    EXPECT_EQ(spiky->objKind, 7.f);
}

// The kind of the last hit is kept from cone to cone within a frame: a cone
// spent on a wall right after one spent on a snail bounces off as from a
// snail.
TEST_F(ConeAgainstKinds, TheHitsKindCarriesToTheNextConeOfTheFrame) {
    const float T = g->tileSize, u = g->unit;
    eng::Sprite* snail = target(kConeCases[1]);
    arrange(snail, kConeCases[1]);
    eng::Sprite* first = throwCone(true);
    eng::Sprite* second = throwCone(false);
    g->itemsLayer->setTileGID(3, 1, 15);
    aimAt(first, onMapOf(snail));
    aimAt(second, {1.5f * T, 2.5f * T + 7 * u});
    const int pieces0 = g->debris->count();
    step();
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    ASSERT_EQ(g->debris->count(), pieces0 + 2);
    EXPECT_FLOAT_EQ(g->debris->at(pieces0)->objVelX, -2.5f * u);
    EXPECT_FLOAT_EQ(g->debris->at(pieces0 + 1)->objVelX, 2.5f * u) << "not the wall's 1.5";
    // In a frame of its own a cone on the wall bounces at 1.5.
    eng::Sprite* third = throwCone(false);
    aimAt(third, {1.5f * T, 2.5f * T + 7 * u});
    step();
    EXPECT_FLOAT_EQ(g->debris->last()->objVelX, 1.5f * u);
}

// More than a window width (and half its own) ahead of or behind the player,
// a projectile is gone, without a puff or a piece.
TEST_F(ConeAgainstKinds, AProjectileAWindowWidthAwayIsGone) {
    arrange(target(kConeCases[0]), kConeCases[0]);
    target(kConeCases[0])->setPosition({-5000.f, -5000.f});
    const float reach = g->winWidth + g->tileSize / 2;  // a cone is a tile wide
    struct Case {
        float offset;
        bool gone;
    };
    for (const Case c : {Case{reach, true}, {reach - 0.5f, false}, {-reach, true}, {-reach + 0.5f, false}}) {
        eng::Sprite* cone = throwCone(c.offset > 0);
        cone->setPositionX(g->player->positionX() + c.offset);
        const int pieces = g->debris->count();
        const std::set<eng::Sprite*> puffs0 = puffs();
        step();
        EXPECT_EQ(cone->isVisible(), !c.gone) << c.offset;
        EXPECT_EQ(g->debris->count(), pieces);
        EXPECT_EQ(newPuffs(puffs0), 0);
        cone->setVisible(false);
    }
}

// ---- terrain ------------------------------------------------------------------------------
struct TerrainCase {
    const char* name;
    int tile;
    int row;      // 15 holds the lower and centre probes, 14 the upper
    float inX;    // the cone's x inside its cell after the move
    bool stops;
    const char* sound;
};
// The cone flies 2.5 tiles and 8u above the map's bottom edge: its lower and
// centre probes in row 15, its upper one in row 14; 21.5u up its cell.
const TerrainCase kTerrainCases[] = {
    {"wall below", 3, 15, 13, true, "ShootWall.wav"},
    {"wall above", 3, 14, 13, true, "ShootWall.wav"},
    {"tree trunk", 52, 15, 13, true, "ShootTree.wav"},
    {"tree trunk above", 86, 14, 13, true, "ShootTree.wav"},
    {"plank", 30, 15, 13, false, nullptr},
    {"head only", 14, 15, 13, false, nullptr},
    {"hazard", 74, 15, 13, false, nullptr},
    {"slope filler", 93, 15, 13, true, "ShootWall.wav"},
    {"steep slope, in its solid part", 82, 15, 24, true, "ShootWall.wav"},
    {"steep slope, above it", 82, 15, 18, false, nullptr},
    {"gentle slope, in it", 70, 15, 24, true, "ShootWall.wav"},
    {"gentle slope, above it", 69, 15, 24, false, nullptr},
    {"gentle slope falling, in it", 67, 15, 10, true, "ShootWall.wav"},
};

class ConeOnTerrain : public Cones, public ::testing::WithParamInterface<TerrainCase> {};

TEST_P(ConeOnTerrain, StopsByTileClass) {
    const TerrainCase& c = GetParam();
    pack::LevelFixture map = enemy_test::enemyMap({"..S"});
    map.set(pack::Layer::Items, 12, c.row, c.tile);
    ASSERT_TRUE(play(map));
    const float T = g->tileSize, u = g->unit;
    standAt(3 * T);
    // The same in a world shifted up or down: the cone's place in its cell is
    // measured as the cell is found, from the map.
    for (float shift : {0.f, 10.f, -13.5f}) {
        level::play::moveWorld(*g, {0.f, shift});
        eng::Sprite* cone = throwCone();
        aimAt(cone, {12 * T + c.inX * u, 2.5f * T + 8 * u});
        audio_->clear();
        step();
        EXPECT_EQ(!cone->isVisible(), c.stops) << c.name << " shifted by " << shift;
        if (c.sound) {
            EXPECT_EQ(played(c.sound), 1) << c.name;
        }
        cone->setVisible(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Tiles, ConeOnTerrain, ::testing::ValuesIn(kTerrainCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// ---- blocks ------------------------------------------------------------------------------
class ConeOnBlocks : public Cones {
protected:
    // Block sprites by their cell.
    eng::Sprite* blockIn(int col, int row) {
        const double T = g->tileSize;
        for (const eng::Ptr<eng::Sprite>& s : *g->mapObjects) {
            const bool block = s->objKind == obj::map_object::kStoneBlock || s->objKind == obj::map_object::kItemBlock;
            if (block && std::floor(s->positionX() / T) == col && 17 - std::floor(s->positionY() / T) == row) return s.get();
        }
        return nullptr;
    }
};

TEST_F(ConeOnBlocks, AStoneBlockBreaksAndAnItemBlockOpensWithTheirPoints) {
    ASSERT_TRUE(play(enemy_test::enemyMap({"..S.........o", "............?"})));
    const float T = g->tileSize, u = g->unit;
    eng::Sprite* stone = blockIn(12, 14);
    eng::Sprite* item = blockIn(12, 15);
    ASSERT_TRUE(stone && item);
    standAt(3 * T);
    struct Case {
        eng::Sprite* block;
        int row;
        int points;
    };
    // Probes in the block's row only.
    for (const Case& c : {Case{item, 15, 300}, Case{stone, 14, 75}}) {
        const float y = (17 - c.row) * T + T / 2;
        const eng::Vec2 was = c.block->position();
        const int score0 = score();
        eng::Sprite* cone = throwCone();
        aimAt(cone, {12 * T + 5 * u, y});
        step();
        EXPECT_FALSE(cone->isVisible());
        EXPECT_EQ(score(), score0 + c.points) << "no label";
        EXPECT_EQ(level::tileAt(g->itemsLayer, 12, c.row), 0) << "its cell emptied";
        EXPECT_FALSE(c.block->isVisible());
        EXPECT_EQ(c.block->position(), was + eng::Vec2(90000.f, 0.f));
    }
}

// Lower and upper probes in two cells: each object is tried against both,
// and only the first of `mapObjects` that stands in a cell holding its block
// breaks. A coin above an item block is not taken for the block.
TEST_F(ConeOnBlocks, OneBlockOfEachKindPerConeAndOnlyInACellThatHoldsIt) {
    ASSERT_TRUE(play(enemy_test::enemyMap({"..S.........o...c", "............o...?"})));
    const float T = g->tileSize, u = g->unit;
    standAt(3 * T);
    eng::Sprite* upper = blockIn(12, 14);
    eng::Sprite* lower = blockIn(12, 15);
    ASSERT_LT(g->mapObjects->indexOf(upper), g->mapObjects->indexOf(lower));
    const float straddle = 3 * T;  // the probes 7u below and above the rows' line
    eng::Sprite* cone = throwCone();
    aimAt(cone, {12 * T + 5 * u, straddle});
    int score0 = score();
    step();
    EXPECT_EQ(score(), score0 + 75) << "one stone block";
    EXPECT_FALSE(upper->isVisible());
    EXPECT_TRUE(lower->isVisible());

    eng::Sprite* coin = nullptr;
    for (const eng::Ptr<eng::Sprite>& s : *g->mapObjects)
        if (s->objKind == obj::map_object::kCoin) coin = s.get();
    eng::Sprite* item = blockIn(16, 15);
    ASSERT_TRUE(coin && item);
    ASSERT_LT(g->mapObjects->indexOf(coin), g->mapObjects->indexOf(item)) << "the coin comes first";
    coin->stopAllActions();  // its bob would move it
    const eng::Vec2 coinAt = coin->position();
    cone = throwCone();
    aimAt(cone, {16 * T + 5 * u, straddle});
    score0 = score();
    step();
    EXPECT_EQ(score(), score0 + 300);
    EXPECT_FALSE(item->isVisible());
    EXPECT_TRUE(coin->isVisible());
    EXPECT_EQ(coin->position(), coinAt);
    EXPECT_EQ(coin->objKind, obj::map_object::kCoin);
}

TEST_F(ConeOnBlocks, ASniperBulletBreaksAStoneBlockForThePlayer) {
    pack::LevelFixture map = enemy_test::enemyMap({"..S.........o"});
    map.paint(16, 10, {"N", "#"}, enemy_test::enemyLegend());  // in view
    ASSERT_TRUE(play(map));
    const float T = g->tileSize;
    standAt(3 * T);
    eng::Sprite* arm = find(obj::enemy::kSniper, 2);
    eng::Sprite* stone = blockIn(12, 15);
    arm->objSpeed = 279.f;
    step();
    eng::Sprite* bullet = g->projectiles->last();
    ASSERT_EQ(bullet->objIndex, 1);
    putOnMapAt(bullet, eng::Vec2(12.5f * T, 2.5f * T) - eng::Vec2(bullet->objVelX, bullet->objVelY));
    const int score0 = score();
    step();
    EXPECT_FALSE(bullet->isVisible());
    EXPECT_EQ(score(), score0 + 75);
    EXPECT_FALSE(stone->isVisible());
    for (const eng::Ptr<eng::Sprite>& piece : *g->debris)
        EXPECT_NE(piece->texture(), g->coneBatch->texture()) << "a bullet leaves no cone piece";
}

// ---- the guardian ---------------------------------------------------------------------------
struct GuardianCase {
    int level;
    int hits;
};

class ConeOnGuardian : public Cones, public ::testing::WithParamInterface<GuardianCase> {
protected:
    void SetUp() override {
        Cones::SetUp();
        ASSERT_TRUE(play(enemy_test::enemyMap({"..S.....G"}), play_test::playTry(GetParam().level)));
        guardian = find(obj::enemy::kGuardian);
        ASSERT_TRUE(guardian);
        freezeAllBut();  // hidden; cones still meet it
        standAt(3 * g->tileSize);
        guardian->setPosition(g->player->position() + eng::Vec2(4 * g->tileSize, 0.f));
    }
    float bar() const { return g->gui->wizardBalken->scaleX(); }
    // A cone from the left; the guardian facing `facing` when it arrives.
    void coneAt(float facing) {
        guardian->setScaleX(facing);
        untilSpent(throwCone());
    }
    eng::Sprite* guardian = nullptr;
};

TEST_P(ConeOnGuardian, CountsFromBehindOnlyAndIsBeatenAfterItsHits) {
    const bool wizard = GetParam().level == 64;
    const float u = g->unit;
    const float full = bar();
    // From the front: spent with nothing gained (the wizard has no front).
    if (!wizard) {
        const int score0 = score();
        audio_->clear();
        coneAt(1.f);
        EXPECT_EQ(score(), score0);
        EXPECT_EQ(bar(), full);
        EXPECT_EQ(played("ShootNormalEnemy.ogg"), 1);
        // Thrown back, and in the under-water world slowed by its first move.
        const float back = -0.7f * u;
        EXPECT_FLOAT_EQ(g->debris->last()->objVelX, g->world == 6 ? static_cast<float>(0.98 * back) : back);
        EXPECT_EQ(guardian->objPhase, 1.f);
    }
    const int kills0 = kills();
    int hits = 0;
    while (guardian->objPhase < 10.f && hits < 20) {
        const int score0 = score();
        const float phase = guardian->objPhase;
        audio_->clear();
        coneAt(-1.f);
        ++hits;
        EXPECT_EQ(score(), score0 + 300) << hits;
        EXPECT_EQ(kills(), kills0) << "a guardian's hits are no kills";
        if (guardian->objPhase >= 10.f) break;
        if (wizard) {
            EXPECT_EQ(played("ShootWizard.ogg"), 1);
            continue;
        }
        EXPECT_EQ(played("ShootGuardian.ogg"), 1);
        EXPECT_EQ(guardian->objPhase, phase + 1) << "hits taken";
        EXPECT_EQ(guardian->scaleX(), 1.f) << "turned round";
        EXPECT_EQ(guardian->objSpeed, 0.f);
        EXPECT_EQ(g->guardianArm->opacity(), 150);
    }
    EXPECT_EQ(hits, GetParam().hits);
    EXPECT_EQ(guardian->objPhase, 10.f);
    EXPECT_EQ(guardian->objSpeed, 0.f);
    EXPECT_LE(bar(), 0.05f);
    EXPECT_EQ(played("WizardDie.ogg"), wizard ? 1 : 0);

    // Beaten, it takes no more: no points, no second death.
    const int score0 = score();
    const float left = bar();
    audio_->clear();
    coneAt(-1.f);
    EXPECT_EQ(score(), score0);
    EXPECT_EQ(bar(), left);
    EXPECT_EQ(guardian->objPhase, 10.f);
    EXPECT_EQ(played("WizardDie.ogg"), 0);
    EXPECT_EQ(played("ShootNormalEnemy.ogg"), 1) << "the cone is spent all the same";
}

INSTANTIATE_TEST_SUITE_P(ByLevel, ConeOnGuardian,
                         ::testing::Values(GuardianCase{8, 3}, GuardianCase{16, 4}, GuardianCase{56, 9},
                                           GuardianCase{64, 10}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
