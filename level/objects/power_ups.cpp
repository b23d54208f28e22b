// Power-ups: heart, time, run faster, jump higher and invulnerability.
// Children of the level layer listed in `enemies`, where the mover walks
// them like the ground enemies. One placed over an item block waits inside
// it, unseen, until the block is struck.
#include "eng/sprite.h"
#include "eng/sprite_batch.h"
#include "level/game_scene.h"
#include "level/objects/object_record.h"
#include "level/objects/objects.h"
#include "level/tile_classes.h"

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

}  // namespace level::obj
