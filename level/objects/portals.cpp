// Portals: pairs of a red and a blue portal, children of the level layer
// listed in `portals`. A portal is turned to open away from the walls
// around its cell. The object mover's third pass sends a player who steps
// into a portal's mouth out of its partner, pushed out of the partner's
// mouth and thrown or dropped as the two mouths face; a long way across
// moves the level under the player instead.
#include <cmath>

#include "eng/sprite.h"
#include "level/game_scene.h"
#include "level/game_scene_play.h"
#include "level/objects/object_record.h"
#include "level/objects/objects.h"
#include "level/tile_classes.h"

namespace level::obj {

namespace {

struct PortalDef {
    int code;
    int colour;  // portal::
    int pair;
};
constexpr PortalDef kPortals[] = {
    {tile::kRedPortal1, portal::kRed, 1},
    {tile::kBluePortal1, portal::kBlue, 1},
    {tile::kRedPortal2, portal::kRed, 2},
    {tile::kBluePortal2, portal::kBlue, 2},
};

const PortalDef* portalDefFor(int info) {
    for (const PortalDef& def : kPortals)
        if (def.code == info) return &def;
    return nullptr;
}

// How a portal is turned by the filled "Items" cells around it: the first
// case that holds applies.
struct Facing {
    float turn;        // degrees, clockwise
    eng::Vec2 offset;  // in tiles
};
Facing facingFor(bool left, bool right, bool above, bool below) {
    if (left && right && above) return {90.f, {0.f, -0.4f}};
    if (left && right && below) return {-90.f, {0.f, 1.f}};
    if (right && above && below) return {180.f, {-0.8f, 0.5f}};
    return {0.f, {0.8f, 0.5f}};
}

}  // namespace

bool isPortal(int info) {
    return portalDefFor(info) != nullptr;
}

void placePortal(GameScene& g, const ScanCell& at) {
    const PortalDef& def = *portalDefFor(at.info);
    const bool red = def.colour == portal::kRed;
    eng::Ptr<eng::Sprite> portal =
        eng::Sprite::createWithSpriteFrameName(red ? "PortalRed_1.png" : "PortalBlue_1.png");
    Portal words(*portal);
    words.pair = static_cast<float>(def.pair);
    words.colour = def.colour;
    const eng::Vec2 p = at.onLayer({at.X(0.5f), at.Y(0.5f)});
    auto filled = [&](int dc, int dr) { return tileAt(g.itemsLayer, at.c + dc, at.r + dr) != 0; };
    const Facing f = facingFor(filled(-1, 0), filled(1, 0), filled(0, -1), filled(0, 1));
    portal->setRotation(portal->rotation() + f.turn);
    portal->setPosition(p + f.offset * at.T);
    g.portals->add(portal);
    g.addChild(portal, 5);
}

namespace {

using namespace level::play;

// ---- tuning -----------------------------------------------------------------------
// From this distance on, in u, the level moves under the player.
constexpr double kLevelShiftFrom = 300.0;
// Out of the partner's mouth, in tiles: sideways from an upright mouth, down
// from a ceiling mouth (turned 90), up from a floor mouth (turned -90).
constexpr double kSidePush = 2.0 / 3.0;
constexpr double kCeilingDrop = 4.0 / 3.0;
constexpr double kFloorLift = 2.5 / 3.0;
// In through a floor mouth and out of another: a throw from 70 % of the
// fall, or this much from rest.
constexpr double kFloorThrowShare = 0.7;
constexpr float kFloorThrowFromRest = 3.f;
// In from the side and out of a floor mouth: half the run speed as a jump,
// or this much after a very fast run.
constexpr double kSideThrowShare = 0.5;
constexpr float kSideThrowCap = 13.f, kSideThrowTooFast = 9.5f;
// The player's box: a tile wide around his x, a tile high from 4u above his feet.
constexpr float kBodyLift = 4.f;

// The overlap test as the game has it: a box's x is its left edge and
// x + width its right one, also for a negative width (such a box only
// overlaps what reaches over both its edges). Touching counts.
bool overlapsAsGiven(const eng::Rect& a, const eng::Rect& b) {
    const float aRight = a.origin.x + a.size.width, bRight = b.origin.x + b.size.width;
    const float aTop = a.origin.y + a.size.height, bTop = b.origin.y + b.size.height;
    return !(aRight < b.origin.x || bRight < a.origin.x || aTop < b.origin.y || bTop < a.origin.y);
}

// The mouth of a portal by its turn. An upright one (0) has a negative
// width: the player must stand within a quarter tile of its x.
eng::Rect mouthOf(const eng::Sprite& portal, float T) {
    const float R = portal.rotation();
    const float X = portal.positionX(), Y = portal.positionY();
    if (R == 180.f) return {X + 0.25f * T, Y - T, 0.5f * T, T};
    if (R == 0.f) return {X + 0.25f * T, Y - T, -0.5f * T, T};
    if (R == -90.f) return {X - T / 3.f, Y - 0.5f * T, 2.f * T / 3.f, T};
    return {X + T / 3.f, Y - 0.5f * T, 2.f * T / 3.f, T};
}

bool upright(float rotation) { return rotation == 0.f || rotation == 180.f; }

// The first other portal of the pair: one at the same place is the same.
eng::Sprite* partnerOf(const GameScene& g, eng::Sprite* entry) {
    const float pair = Portal(*entry).pair;
    for (const eng::Ptr<eng::Sprite>& p : *g.portals)
        if (Portal(*p).pair == pair && p->position() != entry->position()) return p.get();
    return nullptr;
}

void movePlayer(GameScene& g, double dx, double dy) {
    g.player->setPosition(static_cast<float>(g.player->positionX() + dx),
                          static_cast<float>(g.player->positionY() + dy));
}

// The level moves by -dx under the player, who keeps his place on the
// screen; projectiles and clouds keep theirs too.
void shiftLevel(GameScene& g, float dx) {
    const eng::Vec2 back(-dx, 0.f);
    moveNode(g.tileMap, back);
    moveAll(g.enemies.get(), back);
    moveAll(g.platforms.get(), back);
    moveAll(g.waterLayers.get(), back);
    moveAll(g.portals.get(), back);
    if (g.performanceLevel != 1)
        for (eng::Sprite* b : {g.background1, g.background2})
            if (b) b->setPositionX(static_cast<float>(b->positionX() - kBackgroundShare * dx));
    moveNode(g.startRainbow, back);
    moveNode(g.goalRainbow, back);
}

void teleport(GameScene& g, eng::Sprite* entry) {
    playEffect("Portal.ogg");
    g.inPortal = true;
    eng::Sprite* exit = partnerOf(g, entry);
    if (!exit) return;
    const double T = g.tileSize;
    const float in = entry->rotation(), out = exit->rotation();

    if (!g.hiddenMode) g.reorderChild(g.player, 3);
    g.swimFrames = 0;
    double dx = double(exit->positionX()) - entry->positionX();
    movePlayer(g, 0.0, double(exit->positionY()) - entry->positionY());
    switch (static_cast<int>(out)) {
        case 0: dx += kSidePush * T; break;
        case 180: dx -= kSidePush * T; break;
        case 90: movePlayer(g, 0.0, -kCeilingDrop * T); break;
        case -90: movePlayer(g, 0.0, kFloorLift * T); break;
        default: break;
    }
    if (in == -90.f && out == -90.f) {
        // Down through a floor and up out of another: thrown up again.
        g.jumpImpulse = g.fallSpeed == 0.f ? kFloorThrowFromRest
                                           : static_cast<float>(-kFloorThrowShare * g.fallSpeed);
        g.fallSpeed = 0.f;
        g.airborne = false;
        g.rising = true;
        showPlayerFrame(g, kFrameJumpTop);
    }
    if (in == 90.f) {
        movePlayer(g, 0.0, T);
        if (out == 90.f) {
            // Up through a ceiling and down out of another: the rise becomes a fall.
            g.fallSpeed = -g.jumpImpulse;
            g.jumpImpulse = 0.f;
            g.airborne = true;
            g.rising = false;
            showPlayerFrame(g, kFrameJumpTop);
        }
    }
    if (upright(out) && g.player->positionY() + T < exit->positionY())
        g.player->setPositionY(static_cast<float>(exit->positionY() - T));
    if (upright(in) && out == -90.f) {
        // In from the side, out of a floor: the run becomes a jump.
        const float run = in == 180.f ? g.runSpeedRight : g.runSpeedLeft;
        float v = static_cast<float>(std::fabs(run) * kSideThrowShare);
        if (v > kSideThrowCap) v = kSideThrowTooFast;
        g.jumpImpulse = v;
        g.fallSpeed = 0.f;
        g.airborne = false;
        g.rising = true;
    }
    const double across = roundAway(dx);
    if (std::fabs(across) < kLevelShiftFrom * g.unit)
        movePlayer(g, across, 0.0);
    else
        shiftLevel(g, static_cast<float>(across));
}

}  // namespace

void portalPass(GameScene& g) {
    bool touched = false;
    if (g.portals) {
        const float T = g.tileSize;
        const eng::Vec2 feet = g.player->position();
        const eng::Rect body(feet.x - 0.5f * T, feet.y + kBodyLift * g.unit, T, T);
        for (int i = 0; i < g.portals->count(); ++i) {
            eng::Sprite* portal = g.portals->at(i);
            if (!overlapsAsGiven(body, mouthOf(*portal, T))) continue;
            touched = true;
            // Once per visit: the mouth he came out of sends him nowhere.
            if (g.inPortal) continue;
            teleport(g, portal);
            break;
        }
    }
    g.inPortal = touched;
}

}  // namespace level::obj
