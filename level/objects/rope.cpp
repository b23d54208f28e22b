// The rope: the rings of the map the player can hook into, and the rope
// itself, thirty segments and a hook that wait far off until a grab.
#include "eng/sprite.h"
#include "level/game_scene.h"
#include "level/objects/objects.h"

namespace level::obj {

namespace {

constexpr int kSegments = 30;
// A ring's tag while it is hidden.
constexpr int kRingHidden = 1;
// Where the hook waits between grabs.
constexpr eng::Vec2 kHookParked{99999.f, 0.f};

}  // namespace

void placeRopeRing(GameScene& g, const ScanCell& at) {
    eng::Ptr<eng::Sprite> ring = eng::Sprite::create("ropeCircle.png");
    ring->setPosition(at.X(0.5f), at.F(0.5f));
    ring->setScale(1.3f);
    ring->setOpacity(0);
    ring->setTag(kRingHidden);
    g.ropeRings->add(ring);
    g.tileMap->addChild(ring, 10);
}

void makeRope(GameScene& g) {
    for (int i = 0; i < kSegments; ++i) {
        eng::Ptr<eng::Sprite> segment = eng::Sprite::create("Seil.png");
        g.ropeSegments->add(segment);
        g.addChild(segment, 1);
    }
    g.ropeHook = g.addChild(eng::Sprite::create("Haken.png"), 1);
    g.ropeHook->setPosition(kHookParked);
}

}  // namespace level::obj
