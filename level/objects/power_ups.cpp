// Power-ups: heart, time, run faster, jump higher and invulnerability.
// Children of the level layer listed in `enemies`, where the mover walks
// them like the ground enemies. One placed over an item block waits inside
// it, unseen, until the block is struck; then it spins, rises out of the
// block, drops to the ground and stops. One lying on a struck block is
// tossed up and comes down again. Touching a visible one takes it.
#include <cmath>

#include "eng/actions.h"
#include "eng/random.h"
#include "eng/sprite.h"
#include "eng/sprite_batch.h"
#include "level/game_scene.h"
#include "level/game_scene_play.h"
#include "level/objects/movers.h"
#include "level/objects/object_record.h"
#include "level/objects/objects.h"
#include "level/tile_classes.h"
#include "level_ui/game_gui.h"

namespace level::obj {

namespace {

struct PowerUpDef {
    int code;                               // "Info"
    eng::SpriteBatch* GameScene::*picture;  // the batch that lends its picture
    int type;                               // power_up::
};
const PowerUpDef kPowerUps[] = {
    {tile::kHeart, &GameScene::heartBatch, power_up::kHeart},
    {tile::kClock, &GameScene::clockBatch, power_up::kTime},
    {tile::kRunFaster, &GameScene::runFasterBatch, power_up::kRunFaster},
    {tile::kJumpHigher, &GameScene::jumpHigherBatch, power_up::kJumpHigher},
    {tile::kInvulnerability, &GameScene::invulnerableBatch, power_up::kInvulnerability},
};

const PowerUpDef* powerUpDefFor(int info) {
    for (const PowerUpDef& def : kPowerUps)
        if (def.code == info) return &def;
    return nullptr;
}

constexpr float kScaleInOpen = 0.8f;

// ---- leaving a block, in u per frame ---------------------------------------------------
// Released, it spins once while it starts a quarter tile up, drifting
// sideways either way.
constexpr float kReleaseSpin = 0.5f;  // seconds
constexpr float kReleaseDrift = 1.5f;
// Rising, it climbs by a tenth of what its count still lacks to the end.
constexpr float kRiseDivisor = 10.f;
// Tossed, it rises by this times its count above the first base (501 to
// 600 going up) and comes down by this times its count above the second
// (401 to 500), until it walks again past the end.
constexpr double kTossStep = 0.2;
constexpr float kTossedUpBase = 500.f;
constexpr float kTossedDownBase = 400.f;
constexpr float kTossedDownEnd = 420.f;
// A power-up stands in its block when its x and the block's meet within
// this many pixels: the two are moved through different parents, and
// float rounding lets them drift apart.
constexpr float kSameColumn = 0.5f;

// ---- taking one -------------------------------------------------------------------------
constexpr int kTakenPoints = 1000;
constexpr int kPowerUpFrames = 600;

// What each type does: the player's countdown it sets, the overlay's
// operation it calls, and its sound.
struct PowerUpEffect {
    int type;
    int GameScene::*frames;      // set to kPowerUpFrames, or null
    void (gameGUI::*overlay)();  // or null
    const char* sound;           // or null (the overlay plays its own)
};
const PowerUpEffect kEffects[] = {
    {power_up::kHeart, nullptr, &gameGUI::addHerz, nullptr},
    {power_up::kTime, nullptr, &gameGUI::addTime, "CollectItem4.ogg"},
    {power_up::kRunFaster, &GameScene::runFasterFrames, nullptr, "CollectItem3.ogg"},
    {power_up::kJumpHigher, &GameScene::jumpHigherFrames, nullptr, "CollectItem2.ogg"},
    {power_up::kInvulnerability, &GameScene::invulnerableFrames, nullptr, "CollectItem1.ogg"},
};

void release(GameScene& g, eng::Sprite& item) {
    PowerUp words(item);
    g.reorderChild(&item, 1);  // behind the block
    item.runAction(eng::OrbitCamera::create(kReleaseSpin, 1.f, 100.f, 0.f, 360.f, 0.f, 0.f));
    words.state = power_up::kRising;
    item.setPositionY(item.positionY() + g.tileSize / 4);
    words.speed = (eng::random() % 2u ? kReleaseDrift : -kReleaseDrift) * g.unit;
    item.setOpacity(255);
}

}  // namespace

bool isPowerUp(int info) {
    return powerUpDefFor(info) != nullptr;
}

void placePowerUp(GameScene& g, const ScanCell& at) {
    const PowerUpDef& def = *powerUpDefFor(at.info);
    eng::Ptr<eng::Sprite> item = g.batchSprite(g.*def.picture);
    PowerUp words(*item);
    words.type = def.type;
    item->setAnchorPoint({0.5f, 0.2f});
    item->setPosition(at.onLayer({at.X(0.5f), at.Y(0.f)}));
    words.state = power_up::kKind;
    words.speed = 0;
    item->setTag(at.tag());
    if (tileAt(g.itemsLayer, at.c, at.r + 1) == tile::kItemBlock) {
        item->setOpacity(0);
        words.placement = power_up::kInBlock;
    } else {
        item->setScale(kScaleInOpen);
        words.placement = power_up::kInOpen;
    }
    g.enemies->add(item);
    g.addChild(item, 2);
}

void strikePowerUp(GameScene& g, eng::Sprite& item, const eng::Sprite& block) {
    PowerUp words(item);
    // Taken ones are off the layer for good.
    if (words.state != power_up::kKind || item.parent() != &g) return;
    const float blockX = block.positionX() + g.tileMap->positionX();
    if (block.objKind == map_object::kItemBlock && std::fabs(item.positionX() - blockX) <= kSameColumn)
        release(g, item);
    else if (item.opacity() != 0)
        words.state = power_up::kTossed;
}

void runLeavingBlock(GameScene& g, eng::Sprite& item) {
    PowerUp words(item);
    float& k = words.state;
    const float u = g.unit;
    if (k >= power_up::kRising) {
        k += 1.f;
        item.setPositionY(item.positionY() + (power_up::kRisen - k) / kRiseDivisor * u);
        if (k >= power_up::kRisen) {
            // Out: in front of the block, walking in this very frame.
            k = power_up::kKind;
            g.reorderChild(&item, 2);
            level::play::playEffect("SpecialItemInItemBlock.ogg");
            return;
        }
    } else if (k > kTossedUpBase) {
        k -= 2.f;
        item.setPositionY(static_cast<float>(item.positionY() + (k - kTossedUpBase) * kTossStep * u));
        if (k <= kTossedUpBase + 1) {
            k = power_up::kTossedDown;
            return;
        }
    } else {
        item.setPositionY(static_cast<float>(item.positionY() - (k - kTossedDownBase) * kTossStep * u));
        if (k > kTossedDownEnd) {
            k = power_up::kKind;
            return;
        }
    }
    k += 1.f;  // the count the pass adds to every state from 401 up
}

void takePowerUp(GameScene& g, eng::Sprite& item) {
    const PowerUp words(item);
    g.gui->addItem();
    for (const PowerUpEffect& e : kEffects) {
        if (e.type != words.type) continue;
        if (e.overlay) (g.gui->*e.overlay)();
        if (e.frames) g.*e.frames = kPowerUpFrames;
        if (e.sound) level::play::playEffect(e.sound);
    }
    g.Punkte(kTakenPoints, true);
    item.setVisible(false);
    item.setOpacity(0);
    item.removeFromParent();
}

}  // namespace level::obj
