// The sniper: a body, a head and an arm, three sprites sharing the cell's
// tag, children of the level layer listed in `enemies`. It stands; while the
// player is on its left its head and arm turn to him and the arm shoots at a
// fixed rhythm, a bullet flying straight at the player.
#include <cmath>

#include "eng/sprite.h"
#include "level/game_scene.h"
#include "level/game_scene_play.h"
#include "level/objects/movers.h"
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

// ---- aiming and the shot rhythm --------------------------------------------------
// The arm's timer counts up while the player is on the left: at kShot it
// fires and shows its first picture, then the next ones every few frames,
// and at the last it starts over from 0.
struct ArmPicture {
    float timer;
    const char* frame;
};
constexpr float kShot = 280.f;
constexpr ArmPicture kArmPictures[] = {
    {kShot, "Sniper_Arm_0001.png"},
    {283.f, "Sniper_Arm_0002.png"},
    {286.f, "Sniper_Arm_0003.png"},
    {289.f, "Sniper_Arm_0004.png"},
    {292.f, "Sniper_Arm_0005.png"},
};
constexpr float kRhythmEnd = 292.f;
constexpr const char* kArmAtRest = "Sniper_Arm_0005.png";
// It aims one tile above the player's feet, and no steeper down than this.
constexpr double kSteepestAim = -30.0;  // degrees
// A shot at the steepest aim flies along this direction (unit length).
constexpr double kSteepestX = 0.872, kSteepestY = 0.489;
// Head and arm ease towards their rest angle by a step outside a band.
constexpr float kRestAngle = 5.f;
constexpr float kEaseBand = 1.75f, kEaseStep = 1.5f;

// ---- the bullet ---------------------------------------------------------------------
constexpr float kBulletSpeed = 3.f;  // u per frame
constexpr float kBulletLead = 10.f;  // frames of flight it starts ahead
constexpr float kBulletDrop = 0.1f;  // tiles below the arm
constexpr float kBulletScale = 0.8f;

constexpr double kDegrees = 57.29577951308232;

float easedTowards(float r, float target) {
    if (r - kEaseBand > target) return r - kEaseStep;
    if (target > r + kEaseBand) return r + kEaseStep;
    return r;
}

// A bullet from the arm towards (dx, dy) back from the arm: the way to the
// aim point, or the steepest way when the aim was cut there.
void fire(GameScene& g, const eng::Sprite& arm, double dx, double dy, bool steepest) {
    const float u = g.unit;
    eng::Ptr<eng::Sprite> bullet = eng::Sprite::create("Sniper_bullet.png");
    bullet->setPosition(arm.position() - eng::Vec2(0.f, kBulletDrop * g.tileSize));
    Projectile words(*bullet);
    words.owner = projectile::kBullet;
    words.flight = projectile::kFlying;
    bullet->setScale(kBulletScale);
    const double D = std::sqrt(dx * dx + dy * dy);
    if (steepest) {
        dx = kSteepestX * D;
        dy = kSteepestY * D;
    }
    words.velX = static_cast<float>(-dx / D * kBulletSpeed * u);
    words.velY = static_cast<float>(-dy / D * kBulletSpeed * u);
    bullet->setPosition(bullet->position() + eng::Vec2(words.velX, words.velY) * kBulletLead);
    ++g.projectileTag;
    g.projectiles->add(bullet);
    g.addChild(bullet, 1);
    level::play::playEffect("Goblins.ogg");
    level::play::playEffect("GoblinShoot.ogg");
}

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

namespace level::obj {

void moveSniperPart(GameScene& g, eng::Sprite& s) {
    SniperPart words(s);
    if (words.part == sniper::kBody) return;
    const bool arm = words.part == sniper::kArm;
    const eng::Vec2 p = g.player->position();
    if (p.x >= s.positionX()) {
        // Not on its left: the rhythm starts over and the aim eases back.
        if (arm) {
            s.setDisplayFrameWithName(kArmAtRest);
            words.shotTimer = 0.f;
        }
        s.setRotation(easedTowards(s.rotation(), kRestAngle));
        return;
    }
    const double dx = double(s.positionX()) - p.x;
    const double dy = double(s.positionY()) - p.y - g.tileSize;
    double a = -std::atan2(dy, dx) * kDegrees;
    const bool steepest = a <= kSteepestAim;
    if (steepest) a = kSteepestAim;
    if (arm) {
        words.shotTimer += 1.f;
        if (words.shotTimer == kShot) fire(g, s, dx, dy, steepest);
        for (const ArmPicture& pic : kArmPictures)
            if (words.shotTimer == pic.timer) s.setDisplayFrameWithName(pic.frame);
        if (words.shotTimer == kRhythmEnd) words.shotTimer = 0.f;
    }
    if (a != 0.0)
        s.setRotation(static_cast<float>(a));
    else
        s.setRotation(easedTowards(s.rotation(), 0.f));
}

void knockOutSniper(GameScene& g, int tag) {
    for (const eng::Ptr<eng::Sprite>& part : *g.enemies)
        if (part->tag() == tag) part->objKind = enemy_state::kDrop;
}

}  // namespace level::obj
