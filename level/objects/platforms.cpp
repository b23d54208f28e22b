// Moving platforms: children of the level layer listed in `platforms`,
// placed on the 18-row base. Each kind moves along its path by its step
// per frame, or stands (sinking or breaking under the player).
#include "eng/sprite.h"
#include "level/game_scene.h"
#include "level/objects/object_record.h"
#include "level/objects/objects.h"
#include "level/tile_classes.h"

namespace level::obj {

namespace {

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

// Not built yet.
void platformPass(GameScene&) {}

}  // namespace level::obj
