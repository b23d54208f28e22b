// Decorations: grass, mushrooms, bushes and the decoration stack, children
// of the tile map listed in `decorations` (the low graphics levels hide
// them). Most sway, bob or breathe in an idle effect that starts after a
// delay; the idle-effect start is shared with the coins and pine cones.
#include "eng/actions.h"
#include "eng/random.h"
#include "eng/sprite.h"
#include "level/game_scene.h"
#include "level/objects/object_record.h"
#include "level/objects/objects.h"
#include "level/tile_classes.h"

namespace level::obj {

namespace {

// Every decoration stands 2 pixels into its floor, but the stack's base.
constexpr float kSink = 2.f;

// Grass on a slope stands on the slope's surface at the cell's centre.
struct GrassTilt {
    // Compared with the cell's `items`, while the grass kind itself comes from its `info`.
    int slope;
    float turn;  // degrees, clockwise
    float lift;  // in tiles
};
// The lift is the height of the slope's surface at mid-cell. A steep slope climbs a whole tile
// across the cell, so its middle is at 0.5. A gentle one takes two cells, so the low half passes
// 0.25 and the high half 0.75. Slopes rising to the right turn the grass counter-clockwise, hence
// the minus.
constexpr GrassTilt kGrassTilts[] = {
    {tile::kSteepUpRight, -45.f, 0.5f},      {tile::kSteepUpLeft, 45.f, 0.5f},
    {tile::kGentleUpLeftHigh, 25.f, 0.75f},  {tile::kGentleUpLeftLow, 25.f, 0.25f},
    {tile::kGentleUpRightLow, -25.f, 0.25f}, {tile::kGentleUpRightHigh, -25.f, 0.75f},
};

// Any code but the first two gets the third picture, so ask isGrass first.
const char* grassFrame(int info) {
    return info == tile::kGrass1 ? "Deko_5.png" : info == tile::kGrass2 ? "Deko_6.png" : "Deko_7.png";
}
const char* mushroomFrame(int info) {
    return info == tile::kMushroom1   ? "Deko_10.png"
           : info == tile::kMushroom2 ? "Deko_11.png"
                                      : "Deko_12.png";
}

bool isGrass(int i) {
    return i == tile::kGrass1 || i == tile::kGrass2 || i == tile::kGrass3;
}
bool isMushroom(int i) {
    return i == tile::kMushroom1 || i == tile::kMushroom2 || i == tile::kMushroom3;
}
bool isBush(int i) {
    return i == tile::kBush1 || i == tile::kBush2;
}

// The sprite goes into both the list and the tile map, so its position must be in the map's own
// coordinates.
void keep(GameScene& g, const eng::Ptr<eng::Sprite>& s, int z) {
    g.decorations->add(s);
    g.tileMap->addChild(s, z);
}

void placeGrass(GameScene& g, const ScanCell& at) {
    const float T = at.T;
    eng::Ptr<eng::Sprite> grass = eng::Sprite::createWithSpriteFrameName(grassFrame(at.info));
    grass->setAnchorPoint({0.5f, 0.f});
    grass->setPosition(at.X(0.5f), at.Y(0.f) - kSink);
    Decoration(*grass).kind = kDecorationKind;
    // The lean is there from the start, while the idle effect is still waiting out its delay.
    grass->setSkewX(grass->skewX() - 7.5f);
    // Waits between 0 and 1.99 seconds, so that neighbouring tufts don't sway in step.
    startIdleEffect(g, grass.get(), randomDelay(200, 100.f), &GameScene::effektGrass);
    keep(g, grass, 0);
    grass->setScaleX(1.3f);
    // On flat ground no row matches and the grass stays upright. On a slope it turns about its
    // foot, the anchor, and the lift adds to the sunk position: 0.75 puts the foot at three
    // quarters of a tile less 2 pixels.
    for (const GrassTilt& tilt : kGrassTilts) {
        if (tilt.slope != at.items) continue;
        grass->setRotation(grass->rotation() + tilt.turn);
        grass->setPosition(grass->position() + eng::Vec2(0.f, tilt.lift * T));
        return;
    }
}

void placeMushroom(GameScene& g, const ScanCell& at) {
    eng::Ptr<eng::Sprite> mushroom = eng::Sprite::createWithSpriteFrameName(mushroomFrame(at.info));
    mushroom->setAnchorPoint({0.5f, 0.f});
    mushroom->setPosition(at.X(0.5f), at.Y(0.f) - kSink);
    mushroom->setScale(0.75f);
    Decoration(*mushroom).kind = kDecorationKind;
    // In worlds 3 and 5 mushrooms keep still. Elsewhere the delay is fixed, so those placed
    // together start together.
    if (g.world != 3 && g.world != 5) startIdleEffect(g, mushroom.get(), 3.5f, &GameScene::effektPilz);
    keep(g, mushroom, 0);
}

void placeBush(GameScene& g, const ScanCell& at) {
    eng::Ptr<eng::Sprite> bush =
        eng::Sprite::createWithSpriteFrameName(at.info == tile::kBush1 ? "Deko_1.png" : "Deko_2.png");
    bush->setAnchorPoint({0.5f, 0.f});
    bush->setPosition(at.X(0.f), at.Y(0.f) - kSink);
    Decoration(*bush).kind = kDecorationKind;
    // In worlds 4, 6 and 7 a bush stands still and without the lean.
    if (g.world != 4 && g.world != 6 && g.world != 7) {
        bush->setSkewX(bush->skewX() - 4.f);
        // The first wait is 0 to 4.975 seconds (199 / 40 at most). The second effect follows the
        // first by 2.5 seconds for every bush.
        bush->runAction(eng::Sequence::create(eng::DelayTime::create(randomDelay(200, 40.f)),
                                              eng::CallFuncN::create(&g, &GameScene::effektBush),
                                              eng::DelayTime::create(2.5f),
                                              eng::CallFuncN::create(&g, &GameScene::effektBush2)));
    }
    keep(g, bush, 0);
}

// The stack: a base and three pictures above it that sway.
void placeStack(GameScene& g, const ScanCell& at) {
    if (g.world == 6) return;
    struct Piece {
        const char* frame;
        // Height in tiles, then a correction in pixels.
        float yb, yPixels;
        eng::Vec2 anchor;
        float scale;
        int z;
        bool sways;
    };
    // The base stands on its bottom edge, the others are placed by their middles. The base's z of
    // -1 puts it behind the rest.
    static const Piece kStack[] = {
        {"Deko_15.png", 0.f, -1.f, {0.5f, 0.f}, 1.f, -1, false},
        {"Deko_16.png", 2.f, 0.f, {0.5f, 0.5f}, 0.8f, 0, true},
        {"Deko_17.png", 3.f, 0.f, {0.5f, 0.5f}, 0.9f, 0, true},
        {"Deko_18.png", 5.f, 0.f, {0.5f, 0.5f}, 1.f, 0, true},
    };
    for (const Piece& piece : kStack) {
        eng::Ptr<eng::Sprite> s = eng::Sprite::createWithSpriteFrameName(piece.frame);
        s->setAnchorPoint(piece.anchor);
        s->setPosition(at.X(0.5f), at.Y(piece.yb) + piece.yPixels);
        s->setScale(piece.scale);
        Decoration(*s).kind = kDecorationKind;
        if (piece.sways) {
            s->setSkewX(s->skewX() - 2.f);
            // Each piece draws its own delay, so the three sway out of step.
            startIdleEffect(g, s.get(), randomDelay(200, 100.f), &GameScene::effektBush);
        }
        keep(g, s, piece.z);
    }
}

}  // namespace

// A whole number from 0 to n - 1, divided by d: 200 and 100 give 0 to 1.99 in steps of 0.01.
// Neither may be zero.
float randomDelay(uint32_t n, float d) {
    return static_cast<float>(eng::random() % n) / d;
}

// The wait runs on the node, but the effect is called on the scene, with the node as its argument.
void startIdleEffect(GameScene& g, eng::Node* node, float delay, void (GameScene::*effect)(eng::Node*)) {
    node->runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::CallFuncN::create(&g, effect)));
}

bool isDecoration(int info) {
    return isGrass(info) || isMushroom(info) || isBush(info) || info == tile::kDecorationStack;
}

// Whatever is not grass, mushroom or bush becomes a stack, so only codes that pass isDecoration
// belong here.
void placeDecoration(GameScene& g, const ScanCell& at) {
    if (isGrass(at.info))
        placeGrass(g, at);
    else if (isMushroom(at.info))
        placeMushroom(g, at);
    else if (isBush(at.info))
        placeBush(g, at);
    else
        placeStack(g, at);
}

}  // namespace level::obj
