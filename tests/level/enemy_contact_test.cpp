// An enemy's body meets the player: by kind and by whether he stands,
// rises or comes down, it is stomped, it hurts him, or nothing happens; a
// power-up is taken. The bounce off a stomped enemy, the safe frames after
// it, and the cone a hurt player loses.
#include <cmath>
#include <limits>
#include <map>

#include "enemy_fixture.h"

namespace {

using enemy_test::EnemyTest;
namespace obj = level::obj;

enum class Outcome { Nothing, Stomp, Hurt, Take };
enum Player { kStanding, kRising, kComingDown };

struct ContactCase {
    const char* name;
    float kind;             // the target's kind as found in the level
    int sniperPart;         // for the sniper: which part, else -1
    float setKind;          // the kind word it is given for the case (0: as found)
    float setPhase;         // its phase word (NaN: as found)
    Outcome outcome[3];     // standing, rising, coming down
    float stompedKind;      // its kind word after a stomp
};

constexpr float kAsFound = 0.f;
const float kSame = std::numeric_limits<float>::quiet_NaN();
using O = Outcome;

// clang-format off
const ContactCase kContactCases[] = {
    {"small fry", 2, -1, kAsFound, kSame, {O::Hurt, O::Hurt, O::Stomp}, 30},
    {"red snail", 3, -1, kAsFound, kSame, {O::Hurt, O::Hurt, O::Stomp}, 1000},
    {"blue snail", 4, -1, kAsFound, kSame, {O::Hurt, O::Hurt, O::Stomp}, 1000},
    {"pincher", 6, -1, kAsFound, kSame, {O::Hurt, O::Hurt, O::Hurt}, 0},
    {"spiky", 7, -1, kAsFound, kSame, {O::Hurt, O::Hurt, O::Hurt}, 0},
    {"wasp", 8, -1, kAsFound, kSame, {O::Hurt, O::Hurt, O::Stomp}, 100},
    {"fireball", 9, -1, kAsFound, kSame, {O::Hurt, O::Hurt, O::Hurt}, 0},
    {"bird", 10, -1, kAsFound, kSame, {O::Hurt, O::Hurt, O::Stomp}, 100},
    {"bumblebee", 11, -1, kAsFound, kSame, {O::Hurt, O::Hurt, O::Stomp}, 100},
    {"fish", 12, -1, kAsFound, kSame, {O::Hurt, O::Hurt, O::Hurt}, 0},
    {"jellyfish", 13, -1, kAsFound, kSame, {O::Hurt, O::Hurt, O::Hurt}, 0},
    {"guardian", 14, -1, kAsFound, kSame, {O::Hurt, O::Hurt, O::Hurt}, 0},
    {"beaten guardian", 14, -1, kAsFound, 10, {O::Nothing, O::Nothing, O::Nothing}, 0},
    {"shell", 3, -1, 1000, kSame, {O::Nothing, O::Nothing, O::Stomp}, 100},
    {"sniper head", 5, 1, kAsFound, kSame, {O::Hurt, O::Hurt, O::Stomp}, 100},
    {"sniper body", 5, 0, kAsFound, kSame, {O::Nothing, O::Nothing, O::Nothing}, 0},
    {"sniper arm", 5, 2, kAsFound, kSame, {O::Nothing, O::Nothing, O::Nothing}, 0},
    {"power-up", 1, -1, kAsFound, -1, {O::Take, O::Take, O::Take}, 0},
    {"power-up still in its block", 1, -1, kAsFound, 0, {O::Nothing, O::Nothing, O::Nothing}, 0},
};
// clang-format on

class Contact : public EnemyTest {
protected:
    // Every kind on a guardian level, far apart and far from the player.
    void SetUp() override {
        EnemyTest::SetUp();
        pack::LevelFixture map = enemy_test::enemyMap({"..S...f...r...n...p...y...W...F...d...e...k...j...N......4"});
        map.paint(120, 15, {"G"}, enemy_test::enemyLegend());
        ASSERT_TRUE(play(map, play_test::playTry(8)));
        for (const eng::Ptr<eng::Sprite>& s : *g->enemies) built[s.get()] = *s;
    }

    eng::Sprite* target(const ContactCase& c) {
        for (const auto& [s, record] : built)
            if (record.objKind == c.kind && (c.sniperPart < 0 || record.objPhase == c.sniperPart)) return s;
        return nullptr;
    }

    // Puts every object back as built, parked out of the view (culling keeps
    // them hidden and still), and the one under test on the player's feet in
    // the state the case names.
    void arrange(eng::Sprite* s, const ContactCase& c, Player who) {
        for (const auto& [o, record] : built) {
            static_cast<eng::GameObjectRecord&>(*o) = record;
            o->setVisible(false);
            o->setPosition(enemy_test::kOutOfView);
        }
        standAt(5 * g->tileSize);
        g->gui->health = 3;
        s->setVisible(true);
        s->setOpacity(c.setPhase == 0.f && c.kind == 1.f ? 0 : 255);
        s->setPosition(g->player->position());
        if (c.setKind != kAsFound) s->objKind = c.setKind;
        if (!std::isnan(c.setPhase)) s->objPhase = c.setPhase;
        g->rising = who == kRising;
        g->airborne = who == kComingDown;
    }

    std::map<eng::Sprite*, eng::GameObjectRecord> built;
};

TEST_F(Contact, KindByPlayerStateStompsHurtsOrDoesNothing) {
    for (const ContactCase& c : kContactCases) {
        eng::Sprite* s = target(c);
        ASSERT_TRUE(s) << c.name;
        for (Player who : {kStanding, kRising, kComingDown}) {
            SCOPED_TRACE(std::string(c.name) + (who == kStanding ? " standing" : who == kRising ? " rising" : " coming down"));
            arrange(s, c, who);
            const int kills0 = kills(), score0 = score(), items0 = g->gui->items;
            step();
            const Outcome o = c.outcome[who];
            EXPECT_EQ(health(), o == O::Hurt ? 2 : 3);
            EXPECT_EQ(kills(), kills0 + (o == O::Stomp ? 1 : 0));
            EXPECT_EQ(g->gui->items, items0 + (o == O::Take ? 1 : 0));
            if (o == O::Stomp) {
                EXPECT_EQ(score(), score0 + 150);
                EXPECT_TRUE(g->rising) << "bounces off";
                EXPECT_EQ(s->objKind, c.stompedKind);
            } else if (o == O::Take) {
                EXPECT_EQ(score(), score0 + 1500);
                EXPECT_EQ(s->opacity(), 0);
                EXPECT_EQ(s->parent(), nullptr) << "off the layer";
            } else {
                EXPECT_EQ(score(), score0);
            }
            // One stomp on the sniper's head takes all three parts.
            for (const auto& [part, record] : built) {
                if (o == O::Stomp && c.kind == obj::enemy::kSniper && record.objKind == obj::enemy::kSniper) {
                    EXPECT_EQ(part->objKind, 100.f);
                }
            }
        }
    }
}

TEST_F(Contact, TheBounceGrowsWithTheRunSpeed) {
    const ContactCase& fry = kContactCases[0];
    struct Case {
        float right, left, factor;
    };
    for (const Case c : {Case{0, 0, 60}, {9, 0, 60}, {10, 0, 68}, {0, 19, 68}, {20, 0, 75}, {0, 20, 75}}) {
        eng::Sprite* s = target(fry);
        arrange(s, fry, kComingDown);
        g->runSpeedRight = c.right;
        g->runSpeedLeft = c.left;
        g->jumpHeld = true;
        g->blockBreakLock = true;
        g->moveState = 2;
        g->jumpFrames = 12;
        step();
        EXPECT_EQ(g->jumpFactor, c.factor) << c.right << " " << c.left;
        EXPECT_TRUE(g->rising);
        EXPECT_FALSE(g->airborne);
        EXPECT_FALSE(g->jumpHeld) << "holding the jump does not lengthen it";
        EXPECT_FALSE(g->blockBreakLock);
        EXPECT_EQ(g->moveState, 1);
        EXPECT_EQ(g->jumpFrames, 0);
        EXPECT_EQ(g->jumpImpulse, 7.5f) << "8, less this frame's rise";
        EXPECT_EQ(g->playerFrame, 4);
        EXPECT_EQ(played("SquashBeetle.ogg"), 1);
        audio_->clear();
    }
}

// After a stomp the player is safe for 35 frames at least, so that a second
// enemy cannot hurt him during the bounce. (The frame's countdown follows.)
TEST_F(Contact, AStompLeavesThePlayerSafeForAWhile) {
    const ContactCase& fry = kContactCases[0];
    struct Case {
        int before, after;
    };
    for (const Case c : {Case{0, 34}, {20, 34}, {35, 34}, {100, 99}}) {
        arrange(target(fry), fry, kComingDown);
        g->invulnerableFrames = c.before;
        step();
        EXPECT_EQ(g->invulnerableFrames, c.after) << c.before;
    }
    // A spiky beside the small fry: the stomp comes first in the array, the
    // spiky then finds the player safe.
    eng::Sprite* spiky = target(kContactCases[4]);
    arrange(target(fry), fry, kComingDown);
    spiky->setVisible(true);
    spiky->setPosition(g->player->position());
    const int kills0 = kills();
    step();
    EXPECT_EQ(health(), 3);
    EXPECT_EQ(kills(), kills0 + 1);
}

// Hurt, the player drops a cone that flies off against the way the enemy
// heads; while he blinks nothing hurts him.
TEST_F(Contact, AHurtPlayerLosesAConeAndIsSafeWhileHeBlinks) {
    const ContactCase& spikyCase = kContactCases[4];
    for (float heading : {1.f, -1.f}) {
        eng::Sprite* spiky = target(spikyCase);
        arrange(spiky, spikyCase, kStanding);
        spiky->objSpeed = heading * 1.25f * g->unit;
        const int pieces = g->debris->count();
        step();
        EXPECT_EQ(health(), 2);
        ASSERT_EQ(g->debris->count(), pieces + 1);
        eng::Sprite* cone = g->debris->last();
        EXPECT_EQ(cone->tag(), 100);
        EXPECT_EQ(cone->objKind, 1.f);
        EXPECT_EQ(cone->scale(), 0.75f);
        EXPECT_EQ(cone->texture(), g->coneBatch->texture());
        EXPECT_EQ(cone->parent(), g->tileMap);
        // A positive speed walks left: the cone flies right.
        EXPECT_EQ(cone->objVelX, heading * 1.5f * g->unit);
        EXPECT_EQ(g->invulnerableFrames, 58) << "59, less this frame's countdown";
        step(30);
        EXPECT_EQ(health(), 2) << "blinking";
        EXPECT_EQ(g->debris->count(), pieces + 1);
    }
}

}  // namespace
