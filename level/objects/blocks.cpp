// Blocks: the objects of the stone-block and item-block tiles of "Items".
// The tile stays in the layer, where the terrain steps treat it as a block;
// the sprite, a child of the tile map listed in `mapObjects`, is what a hit
// from below breaks or opens.
#include "eng/random.h"
#include "eng/sprite.h"
#include "level/game_scene.h"
#include "level/objects/object_record.h"
#include "level/objects/objects.h"

namespace level::obj {

namespace {

// A stone block sits a little higher than its cell, on the 18-row base.
constexpr float kStoneLift = 0.65f;
// Stone pictures 1 and 2 are cut square from the bottom of their strips;
// picture 3 is cut whole.
constexpr eng::Vec2 kSquareStoneAnchor{0.5f, 0.642857f};

}  // namespace

void placeStoneBlock(GameScene& g, const ScanCell& at) {
    const int p = static_cast<int>(eng::random() % 3u) + 1;
    eng::Texture* first = g.stoneBatch1->texture();
    const float h1 = first ? static_cast<float>(first->pixelsHigh()) : 0.f;
    const float T = at.T;
    eng::Ptr<eng::Sprite> block;
    if (p == 3) {
        block = eng::Sprite::createWithTexture(g.stoneBatch3->texture(), eng::Rect(0, 0, T, h1));
        block->setAnchorPoint({0.5f, 0.5f});
    } else {
        eng::SpriteBatch* batch = p == 1 ? g.stoneBatch1 : g.stoneBatch2;
        block = eng::Sprite::createWithTexture(batch->texture(), eng::Rect(0, h1 - T, T, T));
        block->setAnchorPoint(kSquareStoneAnchor);
    }
    Block words(*block);
    words.picture = static_cast<float>(p);
    block->setPosition(at.X(0.5f), at.F(kStoneLift));
    words.kind = map_object::kStoneBlock;
    g.mapObjects->add(block);
    g.tileMap->addChild(block, 2);
    block->setTag(at.tag());
}

void placeItemBlock(GameScene& g, const ScanCell& at) {
    eng::Ptr<eng::Sprite> block = g.batchSprite(g.itemBlockBatch);
    block->setPosition(at.X(0.5f), at.F(0.5f));
    Block words(*block);
    words.kind = map_object::kItemBlock;
    words.picture = 0;
    block->setTag(at.tag());
    g.mapObjects->add(block);
    g.tileMap->addChild(block, 2);
}

}  // namespace level::obj
