// Moving platforms: children of the level layer listed in `platforms`,
// placed on the 18-row base. Each kind moves along its path by its step
// per frame, or stands (sinking or breaking under the player). The first
// pass of the object mover holds the player who stands on one and hands
// its move to the movement step as the carry offset.
#include <vector>

#include "eng/actions.h"
#include "eng/sprite.h"
#include "eng/texture_cache.h"
#include "level/game_scene.h"
#include "level/game_scene_play.h"
#include "level/objects/object_record.h"
#include "level/objects/objects.h"
#include "level/tile_classes.h"

namespace level::obj {

namespace {

using namespace level::play;

// ---- tuning -----------------------------------------------------------------------
// A path runs out until its counter reaches this, then as far back.
constexpr float kPathTurn = 108.f;
// The boxes of the standing test, in u: the player's feet, 7 wide and 10
// high, and the platform's top, 3.2 tiles wide and 10 high, 10 above its middle.
constexpr float kFeetInset = 10.f, kFeetWidth = 7.f, kFeetBelow = 5.f, kFeetHeight = 10.f;
constexpr float kTopHalfWidth = 1.6f, kTopAbove = 10.f, kTopHeight = 10.f;  // half width in tiles
// The player stands this far above a platform's middle: half a tile less half a u.
constexpr float kStandHalfTiles = 0.5f, kStandDrop = 0.5f;
// A sinking platform goes down this far per frame stood on, in u.
constexpr float kSinkPerFrame = 2.f;
// A broken platform's halves: placed a quarter of 5.4 tiles out from its
// middle, turning three times and fading out.
constexpr float kHalfOffsetTiles = 5.4f * 0.25f;
constexpr float kHalfTurnSeconds = 0.35f, kHalfTurnEase = 2.f, kHalfFadeSeconds = 1.f;
constexpr float kLeftHalfTurns[] = {120.f, -60.f, 40.f};  // clockwise; the right half turns back

// How a map code places a platform.
struct PlatformDef {
    int code = 0;             // "Info"
    const char* file = "";    // its picture file
    int kind = 0;             // platform::
    float pathCounter = 0.f;  // the path counter's start; a breaking platform's frames it bears
    float step = 0.f;         // per frame, in u; 0 stands

    constexpr PlatformDef(int code_, const char* file_, int kind_) : code(code_), file(file_), kind(kind_) {}
    // Travels its path from the first step out.
    constexpr PlatformDef moves(float stepInU) const {
        PlatformDef d = *this;
        d.pathCounter = 1.f;
        d.step = stepInU;
        return d;
    }
    constexpr PlatformDef breaksAfter(float frames) const {
        PlatformDef d = *this;
        d.pathCounter = frames;
        return d;
    }
};

constexpr PlatformDef kPlatforms[] = {
    PlatformDef(tile::kPlatformAcross, "FlyingPlatform.png", platform::kAcross).moves(1.f),
    PlatformDef(tile::kPlatformUpDown, "FlyingPlatform_down.png", platform::kUpDown).moves(1.f),
    PlatformDef(tile::kPlatformSinking, "FlyingPlatform_down_2.png", platform::kSinking),
    PlatformDef(tile::kPlatformBreaking, "FlyingPlatform_break.png", platform::kBreaking).breaksAfter(25.f),
    PlatformDef(tile::kPlatformUpLeft, "FlyingPlatform.png", platform::kUpLeft).moves(1.f),
    PlatformDef(tile::kPlatformUpRight, "FlyingPlatform.png", platform::kUpRight).moves(1.f),
};

const PlatformDef* platformDefFor(int info) {
    for (const PlatformDef& def : kPlatforms)
        if (def.code == info) return &def;
    return nullptr;
}

}  // namespace

bool isPlatform(int info) {
    return platformDefFor(info) != nullptr;
}

void placePlatform(GameScene& g, const ScanCell& at) {
    const PlatformDef& def = *platformDefFor(at.info);
    eng::Ptr<eng::Sprite> platform = eng::Sprite::create(def.file);
    platform->setPosition(at.onLayer({at.X(0.5f), at.F(0.5f)}));
    Platform words(*platform);
    words.kind = static_cast<float>(def.kind);
    words.pathCounter = def.pathCounter;
    words.step = def.step;
    platform->setTag(at.tag());
    g.platforms->add(platform);
    g.addChild(platform, 1);
}

namespace {

// The player's feet overlap the platform's top (touching counts).
bool standsOn(const GameScene& g, const eng::Sprite& platform) {
    const float T = g.tileSize, u = g.unit;
    const eng::Vec2 feet = g.player->position();
    const eng::Rect feetBox(feet.x - 0.5f * T + kFeetInset * u, feet.y - kFeetBelow * u, kFeetWidth * u,
                            kFeetHeight * u);
    const eng::Vec2 p = platform.position();
    const eng::Rect top(p.x - kTopHalfWidth * T, p.y + kTopAbove * u, 2.f * kTopHalfWidth * T, kTopHeight * u);
    return feetBox.intersects(top);
}

// Standing on a platform: the idle picture while still, a sound when it is
// a landing, and the player on the ground.
void land(GameScene& g) {
    if (g.runSpeedRight == 0.f && g.runSpeedLeft == 0.f && !g.onRope) showPlayerFrame(g, kFrameIdle);
    if (g.airborne) playEffect("LandPlatform.ogg");
    g.onPlatform = true;
    g.airborne = false;
    g.moveState = kOnGround;
    g.moveY = 0.f;
    g.fallSpeed = 0.f;
    g.jumpImpulse = 0.f;
}

// One frame along the path: out while the counter was positive, back
// otherwise; the frame that turns the counter still moves the old way.
eng::Vec2 pathStep(const Platform& w, float u) {
    const float p = w.step;
    const bool out = w.pathCounter > 0.f;
    if (out) {
        w.pathCounter += p;
        if (w.pathCounter >= kPathTurn) w.pathCounter = -1.f;
    } else {
        w.pathCounter -= p;
        if (w.pathCounter <= -kPathTurn) w.pathCounter = 1.f;
    }
    eng::Vec2 v;
    switch (static_cast<int>(w.kind)) {
        case platform::kAcross: v = {p * u, 0.f}; break;
        case platform::kUpRight: v = {p * u, p * u}; break;
        case platform::kUpLeft: v = {-p * u, p * u}; break;
        default: v = {0.f, p * u}; break;  // up and down, and the two that stand
    }
    return out ? v : -v;
}

// The platform falls apart in two halves on the tile map and leaves play.
void breakApart(GameScene& g, eng::Sprite* platform) {
    playEffect("PlatformBreaks.ogg");
    const float T = g.tileSize;
    eng::Texture* picture = eng::TextureCache::shared().addImage("FlyingPlatform_break.png");
    const float w = picture ? static_cast<float>(picture->pixelsWide()) : 0.f;
    const eng::Vec2 middle = platform->position() - g.tileMap->position();
    for (int side : {-1, 1}) {
        const bool left = side < 0;
        eng::Ptr<eng::Sprite> half =
            eng::Sprite::createWithTexture(picture, eng::Rect(left ? 0.f : w / 2.f, 0.f, w / 2.f, T));
        half->setAnchorPoint({left ? 0.1f : 0.9f, 0.5f});
        half->setPosition(middle + eng::Vec2(side * kHalfOffsetTiles * T, 0.f));
        g.tileMap->addChild(half, 3);
        std::vector<eng::Ptr<eng::Action>> turns;
        for (float turn : kLeftHalfTurns)
            turns.push_back(eng::EaseInOut::create(eng::RotateBy::create(kHalfTurnSeconds, left ? turn : -turn),
                                                   kHalfTurnEase));
        turns.push_back(eng::CallFuncN::create(&g, &GameScene::Loeschen2));
        half->runAction(eng::Spawn::create(eng::Sequence::create(turns), eng::FadeOut::create(kHalfFadeSeconds)));
    }
    // Held until the end of the pass: the array and the layer let go of it.
    const eng::Ptr<eng::Sprite> keep(platform);
    g.platforms->remove(platform);
    platform->removeFromParent(true);
}

}  // namespace

void platformPass(GameScene& g) {
    if (!g.platforms) return;
    const float T = g.tileSize, u = g.unit;
    for (int i = 0; i < g.platforms->count(); ++i) {
        eng::Sprite* platform = g.platforms->at(i);
        // Culled: frozen where it is, counter and all.
        if (!platform->isVisible()) continue;
        Platform w(*platform);
        const bool stands = !g.rising && standsOn(g, *platform);
        if (stands) {
            land(g);
            if (w.kind == platform::kBreaking) {
                w.pathCounter -= 1.f;
                if (w.pathCounter <= 0.f) {
                    // The platforms after it wait for the next frame.
                    breakApart(g, platform);
                    return;
                }
            }
            if (w.kind == platform::kSinking) platform->setPositionY(platform->positionY() - kSinkPerFrame * u);
            g.player->setPosition(g.player->positionX(), platform->positionY() + kStandHalfTiles * T - kStandDrop * u);
        }
        const eng::Vec2 step = pathStep(w, u);
        platform->setPosition(platform->position() + step);
        if (stands) g.carryOffset = step;
    }
}

}  // namespace level::obj
