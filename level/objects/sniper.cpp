// The sniper: a body, a head and an arm, three sprites sharing the cell's
// tag, children of the level layer listed in `enemies`. It stands; its head
// and arm turn to the player and the arm shoots.
#include "eng/sprite.h"
#include "level/game_scene.h"
#include "level/objects/object_record.h"
#include "level/objects/objects.h"

namespace level::obj {

namespace {

struct SniperPartDef {
    int part;  // sniper::
    const char* frame;
    float xa, yb;  // its place: X(xa), Y(yb)
    eng::Vec2 anchor;
};
constexpr SniperPartDef kParts[] = {
    {sniper::kBody, "Sniper_body.png", 0.25f, -0.15f, {0.5f, 0.f}},
    {sniper::kHead, "Sniper_head.png", 0.9f, 1.02f, {0.7f, 0.55f}},
    {sniper::kArm, "Sniper_Arm_0005.png", 1.05f, 0.82f, {0.75f, 0.41f}},
};

// The first shot comes sooner than the later ones.
constexpr float kFirstShotTimer = 200.f;

}  // namespace

void placeSniper(GameScene& g, const ScanCell& at) {
    for (const SniperPartDef& def : kParts) {
        eng::Ptr<eng::Sprite> s = eng::Sprite::createWithSpriteFrameName(def.frame);
        s->setAnchorPoint(def.anchor);
        s->setPosition(at.onLayer({at.X(def.xa), at.Y(def.yb)}));
        SniperPart words(*s);
        words.kind = enemy::kSniper;
        words.shotTimer = kFirstShotTimer;
        words.part = static_cast<float>(def.part);
        s->setTag(at.tag());
        s->setScale(0.9f);
        g.enemies->add(s);
        g.addChild(s, 2);
    }
}

}  // namespace level::obj
