// The first movement step of a frame: the seven probe cells around the
// player that the later steps read, the drop below the map, and while the
// player rises the head stop, with stone blocks breaking and item blocks
// opening when struck from below, and the nudge around a corner that only a
// shoulder would hit.
#include "level/game_scene.h"
#include "level/game_scene_play.h"
#include "level/objects/objects.h"

using namespace level::play;
using level::Cell;

namespace {

// Points for a block struck from below.
constexpr int kStoneBlockPoints = 50;
constexpr int kItemBlockPoints = 200;
// A shoulder that would hit a wall tile above is nudged this far aside, in u.
constexpr float kCornerNudge = 3.f;

// The sprite of the block in the head cell.
eng::Sprite* findBlock(GameScene& g, Cell head, bool stone) {
    for (const eng::Ptr<eng::Sprite>& s : *g.mapObjects) {
        if (!s) break;
        if (level::obj::blockStandsIn(g, *s, head, stone)) return s.get();
    }
    return nullptr;
}

void headStop(GameScene& g) {
    g.jumpImpulse = 0.f;
    g.airborne = true;
    g.fallSpeed = kRiseEndFallSpeed;
    g.moveY = 0.f;
    g.jumpHeld = false;
    if (g.swimFrames == 0 && !g.onRope) showPlayerFrame(g, kFrameFalling);
}

// A block struck from below: its cell emptied, neighbours bumped, its pieces
// flying; the sprite is parked far to the right.
void strikeBlock(GameScene& g, Cell head, bool stone) {
    eng::Sprite* block = findBlock(g, head, stone);
    if (!block) return;
    g.destroyEnemiethroughWall(block);
    level::obj::clearBlock(g, block, head);
}

}  // namespace

void GameScene::Collision() {
    const float T = tileSize, u = unit;
    const eng::Vec2 feet = player->position();
    for (int p = 0; p < level::kProbeCount; ++p) {
        const auto probe = static_cast<level::Probe>(p);
        storeProbe(*this, probe, cellAt(*this, level::probePoint(probe, feet, T, u)));
    }

    const Cell rightFoot = probeCell(*this, level::kRightFoot);
    const Cell leftFoot = probeCell(*this, level::kLeftFoot);
    const Cell rightTop = probeCell(*this, level::kHeadRight);
    const Cell leftTop = probeCell(*this, level::kHeadLeft);
    const bool inside = rightFoot.col <= levelWidthTiles && rightTop.col <= levelWidthTiles &&
                        rightFoot.row <= levelHeightTiles && leftTop.row <= levelHeightTiles &&
                        leftFoot.col >= 0 && leftTop.col >= 0;
    if (!inside) {
        if (feet.y < -T) {
            GameOver();
            moveX = 0.f;
            moveY = 0.f;
        }
        return;
    }

    if (!rising) return;

    // Rows at or above the top row read the top row.
    for (level::Probe probe : {level::kHeadCentre, level::kHeadRight, level::kHeadLeft}) {
        Cell c = probeCell(*this, probe);
        if (c.row < 1) c.row = 0;
        storeProbe(*this, probe, c);
    }
    const Cell head = probeCell(*this, level::kHeadCentre);
    const int H = level::tileAt(itemsLayer, head);
    const int R = level::tileAt(itemsLayer, probeCell(*this, level::kHeadRight));
    const int L = level::tileAt(itemsLayer, probeCell(*this, level::kHeadLeft));

    if (H == level::tile::kStoneBlock && !blockBreakLock) {
        Punkte(kStoneBlockPoints, false);
        strikeBlock(*this, head, true);
        headStop(*this);
    } else if (H == level::tile::kItemBlock) {
        Punkte(kItemBlockPoints, true);
        strikeBlock(*this, head, false);
        headStop(*this);
    } else if (level::isHeadTile(H)) {
        headStop(*this);
    } else if (level::isWallTile(R)) {
        player->setPositionX(player->positionX() - kCornerNudge * u);
    } else if (level::isWallTile(L)) {
        player->setPositionX(player->positionX() + kCornerNudge * u);
    }
}
