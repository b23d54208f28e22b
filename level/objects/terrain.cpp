// Terrain objects: the tinted water tiles, lava, ice and candles. All are
// children of the tile map; lava, ice and candles join `mapObjects`, where
// the animation beat moves their pictures.
#include "eng/sprite.h"
#include "level/game_scene.h"
#include "level/objects/object_record.h"
#include "level/objects/objects.h"
#include "level/tile_classes.h"

namespace level::obj {

namespace {

constexpr eng::Color3B kTintedWater{150, 150, 150};

// Ice pictures: the left end (also a lone cell), a middle piece, the right end.
constexpr const char* kIceLeft = "Eis-1.png";
constexpr const char* kIceMiddle = "Eis-2.png";
constexpr const char* kIceRight = "Eis-3.png";

}  // namespace

void tintWaterTile(GameScene& g, const ScanCell& at) {
    if (eng::Sprite* t = g.waterLayer->tileAt(at.c, at.r)) t->setColor(kTintedWater);
}

void placeLava(GameScene& g, const ScanCell& at) {
    eng::Ptr<eng::Sprite> lava = g.batchSprite(g.lavaBatch);
    lava->setPosition(at.X(0.5f), at.Y(0.5f));
    Lava(*lava).kind = map_object::kLava;
    g.mapObjects->add(lava);
    g.tileMap->addChild(lava, 0);
}

void placeIce(GameScene& g, const ScanCell& at) {
    const char* file = kIceRight;
    if (tileAt(g.infoLayer, at.c - 1, at.r) != tile::kIce)
        file = kIceLeft;
    else if (tileAt(g.infoLayer, at.c + 1, at.r) == tile::kIce)
        file = kIceMiddle;
    eng::Ptr<eng::Sprite> ice = eng::Sprite::create(file);
    ice->setPosition(at.X(0.5f), at.Y(0.5f));
    Ice(*ice).kind = map_object::kIce;
    g.mapObjects->add(ice);
    g.tileMap->addChild(ice, 3);
}

void placeCandle(GameScene& g, const ScanCell& at) {
    eng::Ptr<eng::Sprite> candle = eng::Sprite::createWithSpriteFrameName("Candle_1.png");
    candle->setPosition(at.X(0.5f), at.F(1.9f));
    Candle words(*candle);
    words.kind = map_object::kCandle;
    words.phase = 1;
    g.mapObjects->add(candle);
    g.tileMap->addChild(candle, 1);
}

}  // namespace level::obj
