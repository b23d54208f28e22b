// Enemies that ignore the ground and move by fixed rules each frame: the
// wasp flies straight on; the bird, bumblebee, fish and jellyfish swing to
// and fro on a phase counter; the fireball leaps out of the lava and drops
// back; the pincher comes out of its hiding place, waits and sinks back.
// None of them meets the tiles.
#include "eng/actions.h"
#include "level/game_scene.h"
#include "level/game_scene_play.h"
#include "level/objects/movers.h"
#include "level/objects/object_record.h"

namespace level::obj {

namespace {

// ---- swings ---------------------------------------------------------------------------
// The phase runs from 79 down to -79 in a half swing; the speed, whose sign
// turns each half swing, is scaled by the phase, so the swinger eases to a
// stop at each end (phase 0), where those that face their way turn round.
constexpr float kSwingTop = 79.f;
constexpr float kSwingWrap = -80.f;

struct SwingDef {
    int kind;
    bool acrossX;    // swings sideways, else up and down
    double perTiles;  // move = s * phase / (perTiles * T) * u
    bool faces;      // turns its picture at each end
};
constexpr SwingDef kSwings[] = {
    {enemy::kBird, true, 1.0, true},
    {enemy::kBumblebee, false, 2.0, false},
    {enemy::kFish, true, 1.5, true},
    {enemy::kJellyfish, false, 2.5, false},
};

// ---- the fireball: waits below from 165 to 80, leaps from 79 to -79 (head down
// from its top at 0), waits again from -80 to -165 -------------------------------
constexpr float kLeapFrom = 80.f;
constexpr float kLeapDivisor = 12.f;  // the leap moves s * phase / 12 u a frame
constexpr float kCycleEnd = -165.f;

// ---- the pincher: out from 150 down to 51, sinks to 0, hidden to -50, rises,
// out again from -100; a 300-frame cycle ----------------------------------------------
constexpr float kPincherCycleEnd = -150.f;
constexpr float kPincherGoesIn = 50.f;
constexpr float kPincherComesOut = -60.f;
constexpr float kPincherRiseFrom = -100.f, kPincherRiseTo = -50.f;
constexpr float kPincherTurnSeconds = 0.7f;
constexpr float kPincherSmall = 0.2f;

// The spin of a pincher coming out or going in.
eng::Ptr<eng::OrbitCamera> pincherSpin() {
    return eng::OrbitCamera::create(kPincherTurnSeconds, 1.f, 100.f, 0.f, 360.f, 0.f, 0.f);
}

}  // namespace

void flyWasp(GameScene&, eng::Sprite& s) {
    s.setPositionX(s.positionX() - s.objSpeed);
}

void swing(GameScene& g, eng::Sprite& s) {
    const SwingDef* def = nullptr;
    for (const SwingDef& d : kSwings)
        if (d.kind == s.objKind) def = &d;
    if (!def) return;
    Enemy words(s);
    words.phase -= 1.f;
    if (words.phase == kSwingWrap) {
        words.phase = kSwingTop;
        words.speed = -words.speed;
    }
    const double move = double(words.speed) * (double(words.phase) / (def->perTiles * g.tileSize)) * g.unit;
    if (def->acrossX)
        s.setPositionX(static_cast<float>(s.positionX() + move));
    else
        s.setPositionY(static_cast<float>(s.positionY() + move));
    if (def->faces && words.phase == 0.f) s.setScaleX(-s.scaleX());
}

void hopFireball(GameScene& g, eng::Sprite& s) {
    Enemy words(s);
    float& p = words.phase;
    const float T = g.tileSize, u = g.unit;
    p -= 1.f;
    if (p > -kLeapFrom && p < kLeapFrom) s.setPositionY(s.positionY() + words.speed * (p / kLeapDivisor) * u);
    if (p == 0.f) {
        // Head down from the top of the leap; the turned picture stands a tile higher.
        s.setScaleY(-1.f);
        s.setPositionY(s.positionY() + T);
    }
    if (p == kCycleEnd) {
        p = -kCycleEnd;
        s.setScaleY(1.f);
        s.setPositionY(s.positionY() - T);
    }
    if (p == kLeapFrom) level::play::playEffect("FireBallOut.ogg");
    if (p == -kLeapFrom) level::play::playEffect("FireBallIn.ogg");
}

void movePincher(GameScene& g, eng::Sprite& s) {
    Enemy words(s);
    float& p = words.phase;
    p -= 1.f;
    if (p <= kPincherCycleEnd) {
        p = -kPincherCycleEnd;
    } else if (p == kPincherComesOut) {
        s.runAction(pincherSpin());
        s.setScale(kPincherSmall);
        s.runAction(eng::ScaleTo::create(kPincherTurnSeconds, 1.f / g.layerScale));
        level::play::playEffect("BowlBeetleOut.ogg");
    } else if (p == kPincherGoesIn) {
        s.runAction(pincherSpin());
        s.runAction(eng::ScaleTo::create(kPincherTurnSeconds, kPincherSmall));
        level::play::playEffect("BowlBeetleIn.ogg");
    }
    if (p > 0.f && p < kPincherGoesIn)
        s.setPositionY(s.positionY() - words.speed);
    else if (p > kPincherRiseFrom && p < kPincherRiseTo)
        s.setPositionY(s.positionY() + words.speed);
}

}  // namespace level::obj
