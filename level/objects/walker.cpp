// The walker: one movement step shared by everything that lives on the
// ground (small fry, snails, spiky, the guardian and the wizard, power-ups
// and power-ups leaving a block). It turns at walls, follows slopes and
// tilts with them, lets the red snail turn at ledges, lets the rest walk off
// and fall, and sets what has ground under it onto that ground.
#include <cmath>

#include "level/game_scene.h"
#include "level/game_scene_play.h"
#include "level/level_tables.h"
#include "level/objects/movers.h"
#include "level/objects/object_record.h"
#include "level/tile_classes.h"
#include "level_ui/game_gui.h"

namespace level::obj {

namespace {

// ---- tuning, in u unless named otherwise -----------------------------------------
// The side probes stand this far inside the object's tile-wide span; the
// ground probes this far below its feet.
constexpr float kProbeInset = 2.7f;
constexpr float kGroundProbeDrop = 5.f;
// A fall per frame with nothing underneath; the red snail's is slower.
constexpr float kFall = 4.5f;
constexpr float kRedSnailFall = 3.5f;
// Walking, the feet are set this far (in tiles) above the lower edge of
// their cell.
constexpr double kStandHeight = 0.17;
constexpr double kRedSnailStandHeight = 0.1;
// Feet this close below a grid line (in tiles) stand on it: a walker placed
// on its cell's lower edge and moved with the world while it waited comes
// out a rounding error below it (a few thousandths of a pixel, more on the
// tower), which would drop it a whole cell. A faller is caught at least half
// a unit above the line, so the margin never lifts one.
constexpr double kOnGridLine = 0.01;
// The wizard rises by this share of a tile while he lifts off.
constexpr float kLiftOffRise = 1.f / 20.f;
// Rotation eases back to level ground by this many degrees a frame, and
// counts as level within the band.
constexpr float kTurnStep = 3.f;
constexpr float kLevelBand = 2.f;

// On a slope the walker moves along it and tilts towards its angle. The
// move is a share of the speed on each axis; the rotation loses a step while
// above `above`, gains one while below `below`, and otherwise settles on
// `settle` when the slope has one.
struct SlopeWalk {
    int tiles[4];
    double alongX, alongY;  // the move: (x - alongX * s, y + alongY * s)
    float above, below;
    bool settles;
    float settle;
};
constexpr float kNoBound = 1000.f;
// clang-format off
constexpr SlopeWalk kSlopeWalks[] = {
    // steep, down to the left
    {{tile::kSteepUpRight, tile::kSteepUpRightFiller, 0, 0}, 0.7, -0.7, -45.f, -kNoBound, false, 0.f},
    // steep, up to the left
    {{tile::kSteepUpLeft, tile::kSteepUpLeftFiller, 0, 0}, 0.7, 0.7, kNoBound, 45.f, false, 0.f},
    // gentle, down to the left
    {{tile::kGentleUpRightLowFiller, tile::kGentleUpRightLow, tile::kGentleUpRightHighFiller, tile::kGentleUpRightHigh},
     0.8, -0.4, -23.f, -27.f, true, -25.f},
    // gentle, up to the left
    {{tile::kGentleUpLeftHighFiller, tile::kGentleUpLeftHigh, tile::kGentleUpLeftLowFiller, tile::kGentleUpLeftLow},
     0.8, 0.4, 27.f, 23.f, true, 25.f},
};
// clang-format on

const SlopeWalk* slopeWalkOn(int tile) {
    if (tile == 0) return nullptr;
    for (const SlopeWalk& w : kSlopeWalks)
        for (int t : w.tiles)
            if (t == tile) return &w;
    return nullptr;
}

// The "Items" tile under a point of the layer, floored to whole pixels.
int itemsAt(const GameScene& g, float x, float y) {
    return tileAt(g.itemsLayer, level::play::cellAt(g, {std::floor(x), std::floor(y)}));
}

// A red snail takes an empty cell, and this tile too, for a gap.
constexpr int kRedSnailGapTile = 35;
bool gapForRedSnail(int tile) { return tile == 0 || tile == kRedSnailGapTile; }

// Speed and picture turned round, and one step the new way.
void turn(eng::Sprite& s, float& speed) {
    speed = -speed;
    s.setScaleX(-s.scaleX());
    s.setPositionX(s.positionX() - speed);
}

// One step on, the feet set `height` tiles above the lower edge of their cell.
void walkOn(const GameScene& g, eng::Sprite& s, float speed, double height) {
    const double t = g.tileSize;
    const double v = (double(s.positionY()) - double(level::play::mapPositionOf(g).y)) / t;
    const double f = v - std::trunc(v + kOnGridLine);
    s.setPosition(s.positionX() - speed, static_cast<float>(s.positionY() - t * (f - height)));
}

void easeRotationBack(eng::Sprite& s) {
    const float r = s.rotation();
    if (r > kLevelBand)
        s.setRotation(r - kTurnStep);
    else if (r < -kLevelBand)
        s.setRotation(r + kTurnStep);
    else
        s.setRotation(0.f);
}

void tilt(eng::Sprite& s, const SlopeWalk& w) {
    const float r = s.rotation();
    if (r > w.above)
        s.setRotation(r - kTurnStep);
    else if (r < w.below)
        s.setRotation(r + kTurnStep);
    else if (w.settles)
        s.setRotation(w.settle);
}

void walkRedSnail(GameScene& g, eng::Sprite& s, float& speed, int groundLeft, int groundRight) {
    const float u = g.unit;
    const bool gapLeft = gapForRedSnail(groundLeft), gapRight = gapForRedSnail(groundRight);
    if (gapLeft && gapRight) {
        s.setPosition(s.positionX() - speed, s.positionY() - kRedSnailFall * u);
        return;
    }
    // At a ledge it turns back: two steps the new way in this frame.
    if (gapLeft != gapRight) turn(s, speed);
    walkOn(g, s, speed, kRedSnailStandHeight);
}

void walkOther(GameScene& g, eng::Sprite& s, float& kind, float& speed, int groundLeft, int groundRight) {
    const float u = g.unit;
    if (isFloorTile(groundLeft) || isFloorTile(groundRight) || g.onPlatform) {
        walkOn(g, s, speed, kStandHeight);
        // A power-up stops where it lands; one still tossed walks from now on.
        if (kind == power_up::kKind) speed = 0.f;
        if (kind >= power_up::kTossedDown && kind <= 499.f) kind = power_up::kKind;
        return;
    }
    // Nothing underneath.
    if (kind == enemy::kGuardian && isWizardLevel(g.gui->levelNumber)) {
        if (Guardian(s).cycleFrame > guardian::kLiftOffStart)
            s.setPositionY(s.positionY() + g.tileSize * kLiftOffRise);
        else
            s.setPositionX(s.positionX() - speed);
    } else if (kind > enemy_state::kKnockedUpEnd || s.objPhase == power_up::kInOpen) {
        // Leaving a block, or placed in the open: it never falls.
        s.setPositionX(s.positionX() - speed);
    } else {
        s.setPosition(s.positionX() - speed, s.positionY() - kFall * u);
    }
}

}  // namespace

void walk(GameScene& g, eng::Sprite& s) {
    // An item still hidden in its block stays put.
    if (s.opacity() == 0) return;
    float& kind = s.objKind;
    float& speed = s.objSpeed;
    const float T = g.tileSize, u = g.unit;
    const auto side = [&](float dir) { return s.positionX() + dir * (T / 2 - kProbeInset * u); };

    // A wall at either side turns it, unless it stands on a slope.
    const float y = s.positionY();
    const bool wall = isWallTile(itemsAt(g, side(-1.f), y)) || isWallTile(itemsAt(g, side(1.f), y));
    const int centre = itemsAt(g, s.positionX(), y);
    if (wall && !isSlopeTile(centre) && !isSlopeFillerTile(centre)) {
        if (kind > enemy_state::kKnockedUpEnd) kind = power_up::kKind;
        turn(s, speed);
    }

    const float groundY = y - kGroundProbeDrop * u;
    const int groundLeft = itemsAt(g, side(-1.f), groundY);
    const int groundRight = itemsAt(g, side(1.f), groundY);
    if (const SlopeWalk* w = slopeWalkOn(itemsAt(g, s.positionX(), groundY))) {
        s.setPosition(static_cast<float>(s.positionX() - w->alongX * speed),
                      static_cast<float>(s.positionY() + w->alongY * speed));
        tilt(s, *w);
        return;
    }
    easeRotationBack(s);

    if (kind == enemy::kRedSnail)
        walkRedSnail(g, s, speed, groundLeft, groundRight);
    else
        walkOther(g, s, kind, speed, groundLeft, groundRight);
}

}  // namespace level::obj
