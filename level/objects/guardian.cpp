// The guardian of every eighth level, and on level 64 the wizard: one sprite
// in `enemies`, a child of the level layer, hidden until its fight starts.
// The guardian swings an arm, a child sprite of its own.
//
// The fight: behind the hand-over's black fade the world moves so that the
// arena fills the screen. The mover walks the guardian and the projectile
// pass settles the cones that hit it; each hit ends in a short reaction,
// after which the guardian gets its new speed here. On every tick of the
// level's beat the guardian picks its pictures; the beaten guardian drops
// the gem, which wins the level when touched. The wizard shoots lightning,
// lifts off once badly hurt (breaking the arena's blocks), flies, and when
// beaten ends the level himself. The overlay's guardian bar is the health:
// its horizontal scale is what every decision reads.
#include <cmath>
#include <string>

#include "eng/actions.h"
#include "eng/log.h"
#include "eng/sprite.h"
#include "level/game_scene.h"
#include "level/game_scene_play.h"
#include "level/level_tables.h"
#include "level/objects/object_record.h"
#include "level/objects/objects.h"
#include "level/tile_classes.h"
#include "level_ui/game_gui.h"

namespace level::obj {

namespace {

using level::play::playEffect;

// The wizard starts in a resting cycle.
constexpr float kWizardFirstCycle = 8.f;
constexpr int kWizardMark = 1;

// ---- the arena ---------------------------------------------------------------------
// Where the world goes when the fight starts, in u (map x and y, scroll
// limits, the player), for the guardians and for the wizard's tower top.
struct Arena {
    float limitRight, limitLeft;
    float mapX, mapY;        // the map's new position (mapY used by the tower only)
    float playerX, playerY;  // the guardians' x is taken from the zoom's margin
};
constexpr Arena kGuardianArena{-7505.f, -7270.f, -7279.f, 0.f, 105.f, 95.f};
constexpr Arena kWizardArena{-540.f, -330.f, -329.5f, -5061.f, 96.f, 44.f};
// Level 8's arena has a tree at the better graphics levels.
constexpr float kTreeX = 7750.f;  // u, on the map
constexpr float kTreeY = 3.f;     // tiles
constexpr float kTreeScale = 1.09f;
// The goal rainbow moves out of the arena's way.
constexpr float kRainbowAside = 850.f;  // u

// ---- the bar -------------------------------------------------------------------------
// A threshold on the bar's scale itself, not on a share of its full length:
// the wizard walks once a hit left the bar below it.
constexpr float kWalkAfter = 0.75f;

// ---- the guardian ----------------------------------------------------------------------
constexpr float kLastDeathPhase = 22.f;  // death pictures 01 to 12, then the last one stays
// Its walking speed after a hit grows with the hits taken (u, plus a pixel share).
constexpr double kSpeedPerPhase = 0.5;
constexpr float kFastPhase = 3.f;
constexpr double kFastSpeed = 1.5;
constexpr double kSpeedExtra = 0.75;  // pixels, whatever the unit

// The gem rises out of the beaten guardian.
constexpr float kGemAside = 1.f;  // tiles
constexpr float kGemUp = 2.f;     // tiles
constexpr float kGemRiseSeconds = 3.f;
constexpr float kShineTurnSeconds = 30.f;
constexpr float kShineTurn = 1080.f;

// ---- the wizard ------------------------------------------------------------------------
// Its cycle counts 25 ticks: a shooting cycle fires on tick 14.
constexpr int kCycleTicks = 26;  // the count that starts the next cycle
constexpr int kThunderTick = 1;
constexpr int kFireTick = 14;
constexpr int kLastRisingPicture = 13;
// The lift-off (guardian::kLiftOffStart to kLiftOffEnd in his frame word):
// pictures 01 to 05, then a hold until he flies.
constexpr int kLiftOffPictures = 56;
constexpr float kLiftOffRise = 5.f;     // u
constexpr float kWalkSpeed = 1.f;       // u
constexpr float kFastWalkSpeed = 1.5f;  // u
// Blocks higher than this on the tower's map break at the lift-off.
constexpr float kBlocksAbove = 5000.f;  // u
// The lightning leaves from the wizard's staff and flies at 4u a frame.
constexpr float kStaffAside = 2.2f;  // tiles
constexpr float kStaffUp = 2.3f;
constexpr float kAimUp = 1.3f;
constexpr float kLightningSpeed = 4.f;  // u
constexpr double kDegreesPerRadian = 57.2958;

bool isWizard(const GameScene& g) {
    return isWizardLevel(g.gui->levelNumber);
}

void addArm(GameScene& g, eng::Sprite* guardian) {
    eng::Ptr<eng::Sprite> arm = eng::Sprite::createWithSpriteFrameName("Guardian_Arm.png");
    const eng::Size size = guardian->contentSize();
    arm->setPosition(0.608f * size.width, 0.515f * size.height);
    arm->setAnchorPoint({0.68f, 0.73f});
    arm->setRotation(45.f);
    arm->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::RotateBy::create(0.5f, -90.f), eng::RotateBy::create(0.5f, 90.f))));
    g.guardianArm = guardian->addChild(arm, 2);
}

// ---- guardian (levels 8 to 56) -----------------------------------------------------------

void dropGem(GameScene& g, const eng::Sprite* guardian) {
    const float T = g.tileSize;
    playEffect("KillGuardian.ogg");
    playEffect("GemOutOfGuardian.ogg");
    const float aside = guardian->scaleX() == 1.f ? kGemAside * T : -kGemAside * T;
    const eng::Vec2 at = guardian->position() + eng::Vec2(aside, kGemUp * T) - g.tileMap->position();
    eng::Ptr<eng::Sprite> shine = eng::Sprite::createWithSpriteFrameName("Gem_shine.png");
    eng::Ptr<eng::Sprite> gem = eng::Sprite::createWithSpriteFrameName("Gem_0001.png");
    const eng::Vec2 rise(0.f, kGemUp * T);
    for (const eng::Ptr<eng::Sprite>& s : {shine, gem}) {
        s->setPosition(at);
        g.tileMap->addChild(s, 2);
        s->runAction(eng::MoveBy::create(kGemRiseSeconds, rise));
    }
    shine->runAction(eng::RepeatForever::create(eng::RotateBy::create(kShineTurnSeconds, kShineTurn)));
    g.gemShine = shine.get();
    g.gem = gem.get();
}

void guardianTick(GameScene& g, eng::Sprite* s, int step) {
    Guardian words(*s);
    if (guardianBar(g) >= guardian::kBarBeaten) {
        // Reacting to a hit it stands; walking it runs and swings its arm.
        const bool still = g.gui->inputBlocked || words.speed == 0.f;
        if (still) {
            s->setDisplayFrameWithName("Guardian_Idle.png");
            if (g.guardianArm) g.guardianArm->pauseSchedulerAndActions();
        } else {
            showNumbered(s, "Guardian_run_000%d.png", step + 1);
            if (g.guardianArm) g.guardianArm->resumeSchedulerAndActions();
        }
        return;
    }
    if (words.phase == guardian::kBeatenPhase) dropGem(g, s);
    if (g.guardianArm) g.guardianArm->setVisible(false);
    words.phase += 1.f;
    if (words.phase <= kLastDeathPhase)
        showNumbered(s, "Guardian_death_00%02d.png", static_cast<int>(words.phase - guardian::kBeatenPhase));
}

void guardianAfterHit(GameScene& g, eng::Sprite* s) {
    Guardian words(*s);
    const double u = g.unit;
    double speed = words.phase < kFastPhase ? kSpeedPerPhase * words.phase * u + kSpeedExtra
                                            : kFastSpeed * u + kSpeedExtra;
    if (g.guardianArm) g.guardianArm->setOpacity(255);
    if (s->scaleX() == -1.f) speed = -speed;
    words.speed = static_cast<float>(speed);
    s->setPosition(s->position() + eng::Vec2(-words.speed, 0.f));
}

// ---- wizard (level 64) -----------------------------------------------------------------------

// Flying and hurt below half it shoots on the wing, else standing.
const char* wizardPictures(const GameScene& g, const Guardian& words) {
    return guardianBar(g) < guardian::kBarHalf && words.flying == guardian::kFlying ? "Wizard_Shoot_fly_00%02d.png"
                                                                 : "Wizard_Shoot_stand_00%02d.png";
}

void fireLightning(GameScene& g, eng::Sprite* s) {
    const float T = g.tileSize, u = g.unit;
    Guardian words(*s);
    const eng::Vec2 w = s->position(), p = g.player->position();
    const bool fast = guardianBar(g) < guardian::kBarHalf;
    // He turns to the player (his pictures face left at scale 1).
    if (p.x < w.x && s->scaleX() == -1.f) {
        s->setScaleX(1.f);
        words.speed = (fast ? kFastWalkSpeed : kWalkSpeed) * u;
    } else if (p.x >= w.x && s->scaleX() == 1.f) {
        s->setScaleX(-1.f);
        words.speed = -(fast ? kFastWalkSpeed : kWalkSpeed) * u;
    }
    const bool facingRight = s->scaleX() < 0.f;
    const float aside = facingRight ? kStaffAside * T : -kStaffAside * T;
    const float a = (w.x - p.x) + aside;
    const float b = p.y - (w.y + kAimUp * T);
    const float d = std::sqrt(a * a + b * b);
    // With the player on the staff itself there is no way to aim.
    if (d == 0.f) return;

    eng::Ptr<eng::Sprite> bolt = eng::Sprite::createWithSpriteFrameName("Wizard_lightning.png");
    bolt->setPosition(w + eng::Vec2(aside, kStaffUp * T));
    Projectile shot(*bolt);
    shot.owner = projectile::kBullet;
    shot.flight = projectile::kFlying;
    shot.velX = (-a / d) * kLightningSpeed * u;
    shot.velY = (b / d) * kLightningSpeed * u;
    bolt->setRotation(static_cast<float>(kDegreesPerRadian * std::atan2(double(b), double(a))));
    ++g.projectileTag;
    g.projectiles->add(bolt);
    g.addChild(bolt, 1);
}

void wizardTick(GameScene& g, eng::Sprite* s) {
    if (g.gui->inputBlocked || guardianBar(g) < guardian::kBarBeaten) return;
    Guardian words(*s);
    int& k = words.cycleFrame;

    if (k >= guardian::kLiftOffStart) {
        ++k;
        if (k < kLiftOffPictures) showNumbered(s, "Wizard_liftoff_00%02d.png", k - guardian::kLiftOffStart);
        if (k >= guardian::kLiftOffEnd) {
            k = 1;
            words.flying = guardian::kFlying;
        }
        return;
    }

    if (words.phase == 0.f) {
        if (k == kThunderTick) playEffect("WizardThunderbolt.ogg");
        if (k == kFireTick) fireLightning(g, s);
        showNumbered(s, wizardPictures(g, words), k <= kLastRisingPicture ? k : 27 - k);
    } else {
        showNumbered(s, wizardPictures(g, words), 1);
    }

    if (++k >= kCycleTicks) {
        k = 1;
        if (guardianBar(g) < guardian::kBarHalf && words.flying == guardian::kFlying) {
            words.phase = 0.f;  // flying, it shoots every cycle
        } else {
            words.phase += 1.f;
            if (words.phase >= 2.f) words.phase = 0.f;
        }
    }
}

// The blocks high in the tower burst as the wizard lifts off: each once,
// only while its cell still holds its block.
void burstTowerBlocks(GameScene& g) {
    const float T = g.tileSize, u = g.unit;
    for (const eng::Ptr<eng::Sprite>& s : *g.mapObjects) {
        if (static_cast<int>(s->objKind) != map_object::kStoneBlock || !(s->positionY() > kBlocksAbove * u))
            continue;
        const int col = static_cast<int>((s->positionX() - 0.5f * T) / T);
        const int row = static_cast<int>(
            std::lround((T * (g.levelHeightTiles + 1.5f) - (s->positionY() - 0.15f * T)) / T));
        if (level::tileAt(g.itemsLayer, col, row) != tile::kStoneBlock) continue;
        clearBlock(g, s.get(), {col, row});
    }
}

void wizardAfterHit(GameScene& g, eng::Sprite* s) {
    Guardian words(*s);
    const float u = g.unit;
    const double bar = guardianBar(g);
    const float facing = s->scaleX() > 0.f ? 1.f : -1.f;
    if (bar <= guardian::kBarBeaten) {
        if (!g.levelFinished && !g.gui->levelLost) level::play::winLevel(g);
    } else if (bar < guardian::kBarHalf) {
        if (words.flying != guardian::kFlying) {
            burstTowerBlocks(g);
            s->setPosition(s->position() + eng::Vec2(0.f, kLiftOffRise * u));
            words.cycleFrame = guardian::kLiftOffStart;
            words.speed = facing * kFastWalkSpeed * u;
        }
    } else if (g.gui->guardianBarScale < kWalkAfter) {
        words.speed = facing * kWalkSpeed * u;
    }
    s->setPosition(s->position() + eng::Vec2(-words.speed, 0.f));
}

}  // namespace

double guardianBar(const GameScene& g) {
    return g.gui->wizardBalken ? double(g.gui->wizardBalken->scaleX()) : 1.0;
}

void placeGuardian(GameScene& g, const ScanCell& at) {
    const bool wizard = isWizard(g);
    eng::Ptr<eng::Sprite> guardian =
        eng::Sprite::createWithSpriteFrameName(wizard ? "Wizard_liftoff_0001.png" : "Guardian_Idle.png");
    Guardian words(*guardian);
    if (wizard) {
        words.speed = 0;
        guardian->setAnchorPoint({0.75f, 0.17f});
        guardian->setScaleX(-1.f);  // facing left
        words.cycleFrame = kWizardMark;
        words.phase = kWizardFirstCycle;
    } else {
        words.speed = 1.25f * g.unit;
        guardian->setAnchorPoint({0.57f, 0.11f});
        words.phase = guardian::kNoHitYet;
    }
    guardian->setPosition(at.onLayer({at.X(0.5f), at.Y(0.f)}));
    words.state = enemy::kGuardian;
    guardian->setTag(at.tag());
    words.flying = 0;
    g.enemies->add(guardian);
    g.addChild(guardian, 2);
    if (!wizard) addArm(g, guardian.get());
}

void startFight(GameScene& g) {
    const float u = g.unit, T = g.tileSize;
    const bool wizard = isWizard(g);
    g.gui->addWizardBalken();
    // Only the best graphics level keeps the backgrounds behind the arena.
    if (g.performanceLevel != 4) {
        if (g.background1) g.background1->setVisible(false);
        if (g.background2) g.background2->setVisible(false);
    }

    const Arena& arena = wizard ? kWizardArena : kGuardianArena;
    const eng::Vec2 oldMap = g.tileMap->position();
    g.scrollLimitRight = arena.limitRight * u;
    g.scrollLimitLeft = arena.limitLeft * u;
    eng::Vec2 shift;
    if (wizard) {
        g.tileMap->setPosition(arena.mapX * u, arena.mapY * u);
        shift = {oldMap.x - arena.mapX * u, oldMap.y - arena.mapY * u};
        g.player->setPosition(arena.playerX * u, arena.playerY * u);
        g.cameraOffsetY = g.tileMap->positionY();
        if (g.performanceLevel <= 2 && g.waterLayer) g.waterLayer->setVisible(false);
    } else {
        if (g.gui->levelNumber == 8 && g.performanceLevel > 2) {
            eng::Ptr<eng::Sprite> tree = eng::Sprite::create("Tree.png");
            tree->setPosition(kTreeX * u, kTreeY * T);
            tree->setAnchorPoint({0.5f, 0.f});
            tree->setScale(kTreeScale);
            g.tileMap->addChild(tree);
        }
        g.tileMap->setPosition(arena.mapX * u + g.zoomOffsetX, oldMap.y);
        shift = {oldMap.x - arena.mapX * u - g.zoomOffsetX, 0.f};
        g.player->setPosition(g.zoomOffsetX + arena.playerX * u, arena.playerY * u);
    }
    if (g.layerScale > 1.f) g.scrollLimitRight += g.winWidth - 480.f * g.sizeFactor;
    g.scrollLimitRight -= g.zoomOffsetX;
    g.scrollLimitLeft += g.zoomOffsetX;

    g.levelOffSet(shift.x, shift.y);
    if (g.goalRainbow)
        g.goalRainbow->setPosition(g.goalRainbow->position() + eng::Vec2(-kRainbowAside * u, -shift.y));
    g.setTouchEnabled(true);
}

}  // namespace level::obj

void GameScene::StartBossFight() {
    level::obj::startFight(*this);
}

void GameScene::calcEndGegner(eng::Sprite* guardian, int step) {
    if (!guardian) return;
    if (level::obj::isWizard(*this))
        level::obj::wizardTick(*this, guardian);
    else
        level::obj::guardianTick(*this, guardian, step);
}

void GameScene::endGegnerHelp(eng::Node* node) {
    auto* guardian = dynamic_cast<eng::Sprite*>(node);
    if (!guardian) return;
    if (level::obj::isWizard(*this))
        level::obj::wizardAfterHit(*this, guardian);
    else
        level::obj::guardianAfterHit(*this, guardian);
}
