// Collectables: coins, pine cones and the level's three gold pots, children
// of the tile map listed in `mapObjects`, placed on the 18-row base. Coins
// and cones bob in an idle effect; in the under-water world all three are
// tinted.
#include "eng/sprite.h"
#include "eng/tile_map.h"
#include "level/game_scene.h"
#include "level/objects/object_record.h"
#include "level/objects/objects.h"
#include "level/tile_classes.h"
#include "level_ui/game_gui.h"

namespace level::obj {

namespace {

// The pot with this number is taken already (slot state); a fourth pot is
// never placed.
bool potTaken(const GameScene& g, int n) {
    return n == 1 ? g.gui->topfA : n == 2 ? g.gui->topfB : n == 3 ? g.gui->topfC : true;
}

void tintUnderwater(const GameScene& g, eng::Sprite* s) {
    if (g.world == 6) s->setColor(kUnderwaterTint);
}

void placeGoldPot(GameScene& g, const ScanCell& at, int& goldPotsSeen) {
    // Pots are numbered in scan order; a taken one leaves its number unused.
    const int n = ++goldPotsSeen;
    if (potTaken(g, n)) return;
    eng::Ptr<eng::Sprite> pot = g.batchSprite(g.potBatch);
    pot->setPosition(at.X(0.5f), at.F(0.5f));
    Collectable words(*pot);
    words.kind = map_object::kGoldPot;
    words.potNumber = n;
    pot->setTag(at.tag());
    tintUnderwater(g, pot.get());
    g.mapObjects->add(pot);
    g.tileMap->addChild(pot, 2);
}

void placeCoinOrCone(GameScene& g, const ScanCell& at) {
    const bool coin = at.info == tile::kCoin;
    eng::Ptr<eng::Sprite> item = g.batchSprite(coin ? g.coinBatch : g.coneBatch);
    item->setPosition(at.X(0.5f), at.F(0.5f));
    Collectable words(*item);
    words.kind = coin ? map_object::kCoin : map_object::kPineCone;
    if (coin)
        words.sheetRow = at.T;  // the sheet row the animation switches
    else
        item->setRotation(12.5f);
    item->setTag(at.tag());
    tintUnderwater(g, item.get());
    startIdleEffect(g, item.get(), randomDelay(100, 100.f), &GameScene::effektBockerl);
    g.mapObjects->add(item);
    g.tileMap->addChild(item, 2);
    // The terrain steps must not see a tile where the cone lies.
    if (!coin && g.itemsLayer) g.itemsLayer->setTileGID(0, at.c, at.r);
}

}  // namespace

bool isCollectable(int info) {
    return info == tile::kCoin || info == tile::kPineCone || info == tile::kGoldPot;
}

void placeCollectable(GameScene& g, const ScanCell& at, int& goldPotsSeen) {
    if (at.info == tile::kGoldPot)
        placeGoldPot(g, at, goldPotsSeen);
    else
        placeCoinOrCone(g, at);
}

}  // namespace level::obj
