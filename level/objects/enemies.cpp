// Enemies placed from their table: every kind but the sniper and the
// guardian, which have files of their own. Children of the level layer
// listed in `enemies`, placed on the map-height base. Also the object mover's
// enemy pass over the whole array: each object's state, then its kind's
// mover (movers.h) and the contact test with the player.
#include "eng/sprite.h"
#include "level/game_scene.h"
#include "level/objects/object_record.h"
#include "level/objects/movers.h"
#include "level/objects/objects.h"
#include "level/tile_classes.h"

namespace level::obj {

namespace {

// How a map code places an enemy. A row names what differs from the
// defaults:
//   EnemyDef(code, first picture, kind).at(xa, yb).anchor(x, y).speed(s)...
struct EnemyDef {
    int code = 0;              // "Info"
    const char* frame = "";    // its first picture, a sheet frame
    int kind = 0;              // enemy::
    float xa = 0.f, yb = 0.f;  // its place: X(xa), Y(yb)
    eng::Vec2 anchorPoint{0.5f, 0.5f};
    float startSpeed = 0.f;  // in u, or in pixels when not speedInU
    bool speedInU = true;
    float startPhase = 0.f;
    float scaleBy = 1.f;
    int zOrder = 2;
    int zOrderUnderwater = 2;  // in the under-water world

    constexpr EnemyDef(int code_, const char* frame_, int kind_) : code(code_), frame(frame_), kind(kind_) {}
    // The rows' setters: speed is in u, speedInPixels as it stands.
    constexpr EnemyDef at(float a, float b) const { return with(&EnemyDef::xa, a).with(&EnemyDef::yb, b); }
    constexpr EnemyDef anchor(float x, float y) const {
        return with(&EnemyDef::anchorPoint, eng::Vec2(x, y));
    }
    constexpr EnemyDef speed(float inU) const { return with(&EnemyDef::startSpeed, inU); }
    constexpr EnemyDef speedInPixels(float s) const {
        return with(&EnemyDef::startSpeed, s).with(&EnemyDef::speedInU, false);
    }
    constexpr EnemyDef phase(float p) const { return with(&EnemyDef::startPhase, p); }
    constexpr EnemyDef scale(float s) const { return with(&EnemyDef::scaleBy, s); }
    // Sets both z orders; underwaterZ then sets the under-water world's own.
    constexpr EnemyDef z(int v) const {
        return with(&EnemyDef::zOrder, v).with(&EnemyDef::zOrderUnderwater, v);
    }
    constexpr EnemyDef underwaterZ(int v) const { return with(&EnemyDef::zOrderUnderwater, v); }

    template <class T>
    constexpr EnemyDef with(T EnemyDef::*field, T value) const {
        EnemyDef d = *this;
        d.*field = value;
        return d;
    }
};

// The swinging kinds start at the far end of a swing.
constexpr float kSwingStart = -79.f;

// clang-format off
constexpr EnemyDef kEnemies[] = {
    EnemyDef(tile::kSmallFry, "SmallFry_0001.png", enemy::kSmallFry)
        .at(0.f, 0.2f).anchor(0.5f, 0.4f).speed(1.25f).scale(0.9f),
    EnemyDef(tile::kPincher, "Pincher_0001.png", enemy::kPincher)
        .at(1.f, -0.05f).anchor(0.5f, 0.f).speed(1.25f).phase(90.f).z(0),
    EnemyDef(tile::kRedSnail, "Snail_red_move0001.png", enemy::kRedSnail)
        .at(0.f, 0.1f).anchor(0.5f, 0.29f).speed(1.25f).phase(snail::kRed).scale(0.83f),
    EnemyDef(tile::kSpiky, "Spikey0001.png", enemy::kSpiky)
        .at(0.f, 0.2f).anchor(0.5f, 0.29f).speed(1.25f).phase(90.f).scale(0.83f),
    EnemyDef(tile::kWasp, "Wasp_0001.png", enemy::kWasp)
        .at(0.f, 0.f).anchor(0.5f, 0.1f).speed(2.25f).scale(0.85f),
    EnemyDef(tile::kFireball, "fireball_01.png", enemy::kFireball)
        .at(0.5f, -0.5f).anchor(0.5f, 0.38f).speedInPixels(1.f).phase(90.f).scale(0.9f).z(0),
    EnemyDef(tile::kBlueSnail, "Snail_blue_move0001.png", enemy::kBlueSnail)
        .at(0.f, 0.2f).anchor(0.5f, 0.32f).speed(1.25f).phase(snail::kBlue).scale(0.83f),
    EnemyDef(tile::kFish, "Fishy01.png", enemy::kFish)
        .at(0.f, 0.6f).anchor(0.5f, 0.4f).speed(1.f).phase(kSwingStart).scale(0.7f).z(0).underwaterZ(2),
    EnemyDef(tile::kJellyfish, "JellyFish_01.png", enemy::kJellyfish)
        .at(0.f, 0.5f).anchor(0.5f, 0.4f).speed(1.f).phase(kSwingStart).z(0).underwaterZ(2),
    EnemyDef(tile::kBird, "Bird_01.png", enemy::kBird)
        .at(0.f, 0.6f).anchor(0.5f, 0.4f).speed(1.f).phase(kSwingStart).scale(0.75f),
    EnemyDef(tile::kBumblebee, "BumbleBee0001.png", enemy::kBumblebee)
        .at(0.5f, 0.7f).anchor(0.5f, 0.4f).speed(1.f).phase(kSwingStart).scale(0.8f),
};
// clang-format on

const EnemyDef* enemyDefFor(int info) {
    for (const EnemyDef& def : kEnemies)
        if (def.code == info) return &def;
    return nullptr;
}

}  // namespace

bool isEnemy(int info) {
    return enemyDefFor(info) != nullptr;
}

void placeEnemy(GameScene& g, const ScanCell& at) {
    const EnemyDef& def = *enemyDefFor(at.info);
    eng::Ptr<eng::Sprite> enemy = eng::Sprite::createWithSpriteFrameName(def.frame);
    enemy->setAnchorPoint(def.anchorPoint);
    enemy->setPosition(at.onLayer({at.X(def.xa), at.Y(def.yb)}));
    Enemy words(*enemy);
    words.state = static_cast<float>(def.kind);
    words.speed = def.speedInU ? def.startSpeed * g.unit : def.startSpeed;
    words.phase = def.startPhase;
    enemy->setTag(at.tag());
    if (def.scaleBy != 1.f) enemy->setScale(def.scaleBy);
    g.enemies->add(enemy);
    g.addChild(enemy, g.world == 6 ? def.zOrderUnderwater : def.zOrder);
}

namespace {

// The walker also takes a power-up tossed or rising out of its block, up to here.
constexpr float kLastWalkingState = 659.f;

bool defeated(float k) { return k >= enemy_state::kSquashed && k <= enemy_state::kKnockedUpEnd; }
bool inShell(float k) { return k >= enemy_state::kShell; }
// 401 to 999: a power-up tossed or rising out of a block.
bool leavingBlock(float k) { return k > enemy_state::kKnockedUpEnd && k < enemy_state::kShell; }

// Each live kind's mover.
struct KindMover {
    int kind;
    void (*move)(GameScene&, eng::Sprite&);
};
constexpr KindMover kMovers[] = {
    {power_up::kKind, walk},    {enemy::kSmallFry, walk},      {enemy::kRedSnail, walk},
    {enemy::kBlueSnail, walk},  {enemy::kSpiky, walk},         {enemy::kGuardian, walk},
    {enemy::kSniper, moveSniperPart}, {enemy::kPincher, movePincher}, {enemy::kWasp, flyWasp},
    {enemy::kFireball, hopFireball},  {enemy::kBird, swing},          {enemy::kBumblebee, swing},
    {enemy::kFish, swing},      {enemy::kJellyfish, swing},
};

auto moverOf(float kind) -> void (*)(GameScene&, eng::Sprite&) {
    if (kind >= power_up::kTossedDown && kind <= kLastWalkingState) return walk;
    for (const KindMover& m : kMovers)
        if (m.kind == kind) return m.move;
    return nullptr;
}

}  // namespace

void enemyPass(GameScene& g) {
    eng::Array<eng::Sprite>& list = *g.enemies;
    for (int i = 0; i < list.count(); ++i) {
        eng::Sprite& s = *list.at(i);
        // Culled or parked: frozen until shown again.
        if (!s.isVisible()) continue;
        if (defeated(s.objKind)) {
            runDefeated(g, s);
            continue;
        }
        if (inShell(s.objKind))
            runShell(g, s);
        else if (leavingBlock(s.objKind))
            runLeavingBlock(g, s);

        // A shell does not move; it still meets the player.
        if (!inShell(s.objKind)) {
            const auto move = moverOf(s.objKind);
            if (!move) continue;
            move(g, s);
        }
        touchPlayer(g, s);
    }
}

}  // namespace level::obj
