// Portals: pairs of a red and a blue portal, children of the level layer
// listed in `portals`. A portal is turned to open away from the walls
// around its cell.
#include "eng/sprite.h"
#include "level/game_scene.h"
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

// Not built yet.
void portalPass(GameScene&) {}

}  // namespace level::obj
