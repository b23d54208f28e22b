// The rope: the rings of the map the player can hook into, and the rope
// itself, thirty segments and a hook that wait far off until a grab. Each
// frame the ring search lights the nearest ring in reach above the player;
// while he hangs, the pendulum swings him about the ring and the rope
// drawing flies the hook out and lays the segments from hand to hook.
#include <algorithm>
#include <cmath>

#include "eng/actions.h"
#include "eng/audio_player.h"
#include "eng/sprite.h"
#include "level/game_scene.h"
#include "level/objects/object_record.h"
#include "level/objects/objects.h"
#include "level_ui/game_gui.h"

namespace level::obj {

namespace {

constexpr int kSegments = 30;
// A ring's tag is its highlight: shown while targeted, else hidden.
constexpr int kRingShown = 0;
constexpr int kRingHidden = 1;
// Where the hook waits between grabs.
constexpr eng::Vec2 kHookParked{99999.f, 0.f};

// ---- ring search ---------------------------------------------------------------------
constexpr float kReach = 150.f;  // u
// A targeted ring grows in from this scale and spins a half turn every few seconds.
constexpr float kRingFarScale = 1.5f;
constexpr float kRingNearScale = 1.f;
constexpr float kRingShowSeconds = 0.25f;
constexpr float kRingSpinSeconds = 3.f;
constexpr float kRingSpin = 180.f;

// ---- pendulum --------------------------------------------------------------------------
// The rope eases into this length, 0.7u a frame, in u.
constexpr float kRopeShortest = 120.f;
constexpr float kRopeLongest = 140.f;
constexpr double kRopeEase = 0.7;
constexpr double kTurnShare = 0.1;  // of the angular speed times the frame time
constexpr double kSwingDamping = 0.995;
// Gravity pulls the swing back by this each frame; steering the way it
// swings pushes half of it back.
constexpr float kGravityPull = 1.f;
constexpr float kPump = 0.5f;
// High up either side the swing is braked.
constexpr double kHighBrake = 0.97;
constexpr double kTopBrake = 0.95;
// Turning back within this angle (rad) right of the lowest point lets go.
constexpr double kLetGoAngle = 1.7;
// The frame's move hands on a fall or a rise, the rise held at a jump's.
constexpr float kMoveToFall = 2.5f;
constexpr float kMostRiseImpulse = 7.5f;

// ---- rope drawing ------------------------------------------------------------------------
constexpr float kHandAhead = 10.f;   // u before the player, one tile above his feet
constexpr float kHookRange = 100.f;  // u
constexpr float kHookStep = 20.f;    // u a frame
constexpr float kHookLastStep = 10.f;
constexpr float kSegmentGap = 7.f;  // pixels of hook length, whatever the unit
constexpr double kDegreesPerRadian = 57.29578;
// The hook's opacity once its impact has been heard in this grab.
constexpr uint8_t kHookLanded = 254;

constexpr double kPi = 3.14159265358979323846;

eng::Vec2 ringOnScreen(const GameScene& g, const eng::Sprite* ring) {
    return ring->position() + g.tileMap->position();
}

eng::Sprite* targetRing(const GameScene& g) {
    if (!g.ropeRings || g.ropeTarget < 0 || g.ropeTarget >= g.ropeRings->count()) return nullptr;
    return g.ropeRings->at(g.ropeTarget);
}

eng::Ptr<eng::Action> spinForever() {
    return eng::RepeatForever::create(eng::RotateBy::create(kRingSpinSeconds, kRingSpin));
}

void showRing(eng::Sprite* ring) {
    ring->stopAllActions();
    ring->setTag(kRingShown);
    ring->setScale(kRingFarScale);
    ring->setOpacity(0);
    ring->runAction(eng::FadeIn::create(kRingShowSeconds));
    ring->runAction(eng::ScaleTo::create(kRingShowSeconds, kRingNearScale));
    ring->runAction(spinForever());
}

// Fades and grows out from wherever its show had got to.
void hideRing(eng::Sprite* ring) {
    ring->stopAllActions();
    ring->setTag(kRingHidden);
    const float t = static_cast<float>((kRingFarScale - ring->scale()) * 0.5);
    ring->runAction(eng::FadeTo::create(t, 0));
    ring->runAction(eng::ScaleTo::create(t, kRingFarScale));
    ring->runAction(spinForever());
}

void hideRope(GameScene& g) {
    g.ropeHook->setVisible(false);
    for (const eng::Ptr<eng::Sprite>& segment : *g.ropeSegments) segment->setVisible(false);
}

}  // namespace

void placeRopeRing(GameScene& g, const ScanCell& at) {
    eng::Ptr<eng::Sprite> ring = eng::Sprite::create("ropeCircle.png");
    ring->setPosition(at.X(0.5f), at.F(0.5f));
    ring->setScale(1.3f);
    ring->setOpacity(0);
    ring->setTag(kRingHidden);
    g.ropeRings->add(ring);
    g.tileMap->addChild(ring, 10);
}

void makeRope(GameScene& g) {
    for (int i = 0; i < kSegments; ++i) {
        eng::Ptr<eng::Sprite> segment = eng::Sprite::create("Seil.png");
        g.ropeSegments->add(segment);
        g.addChild(segment, 1);
    }
    g.ropeHook = g.addChild(eng::Sprite::create("Haken.png"), 1);
    g.ropeHook->setPosition(kHookParked);
}

void ringSearch(GameScene& g) {
    if (!g.canRope || g.onRope) return;
    if (!g.ropeRings || g.ropeRings->count() == 0) {
        g.ropeTarget = -1;
        return;
    }
    // Whole pixels: a later ring must be closer than the truncated best.
    int best = static_cast<int>(kReach * g.unit);
    int index = -1;
    const eng::Vec2 feet = g.player->position();
    for (int i = 0; i < g.ropeRings->count(); ++i) {
        eng::Sprite* ring = g.ropeRings->at(i);
        const eng::Vec2 to = ringOnScreen(g, ring) - feet;
        const float d = to.length();
        if (static_cast<float>(best) > d && to.y > 0.f) {
            if (index != -1 && g.ropeRings->at(index)->tag() == kRingShown) hideRing(g.ropeRings->at(index));
            best = static_cast<int>(d);
            index = i;
        } else if (ring->tag() == kRingShown) {
            hideRing(ring);
        }
    }
    g.ropeTarget = index;
    if (index != -1 && g.ropeRings->at(index)->tag() == kRingHidden) showRing(g.ropeRings->at(index));
}

eng::Vec2 swing(GameScene& g) {
    const eng::Sprite* ring = targetRing(g);
    if (!ring) return {};
    const float T = g.tileSize, u = g.unit;
    const eng::Vec2 R = ringOnScreen(g, ring);
    const eng::Vec2 feet = g.player->position();
    // From the hand, a tile above the feet, to the ring.
    const float dx = R.x - feet.x;
    const float dy = R.y - (feet.y + T);
    float L = std::sqrt(dx * dx + dy * dy);
    if (L < kRopeShortest * u) L = static_cast<float>(L + kRopeEase * u);
    if (L > kRopeLongest * u) L = static_cast<float>(L - kRopeEase * u);

    const double turn = double(g.ropeAngularSpeed) * g.frameStep * kTurnShare;
    const double angle = std::atan2(double(dy), double(dx));
    const float before = static_cast<float>(g.ropeAngularSpeed * kSwingDamping);
    // pi/2: the ring straight above the hand; more: the player hangs right of it.
    const double a = std::fabs(angle + turn);

    float w = before;
    if (a > kPi / 2) {
        w = before - kGravityPull;
        if (g.runSpeedRight > 0.f) w += kPump;
        if (a > 0.75 * kPi && w > 0.f) w = static_cast<float>(w * kHighBrake);
        if (a > 0.9 * kPi && w > 0.f) w = static_cast<float>(w * kTopBrake);
    } else if (a < kPi / 2) {
        w = before + kGravityPull;
        if (g.runSpeedLeft > 0.f) w -= kPump;
        if (a < 0.25 * kPi && w < 0.f) w = static_cast<float>(w * kHighBrake);
        if (a < 0.1 * kPi && w < 0.f) w = static_cast<float>(w * kTopBrake);
    }
    g.ropeAngularSpeed = w;

    // A swing to the right that turns back just right of the lowest point lets go.
    if (w < 0.f && before > 0.f && a < kLetGoAngle) g.onRope = false;

    // The hand's new place on the circle of radius L about the ring, at angle a.
    const eng::Vec2 move(static_cast<float>(dx - L * std::cos(a)), static_cast<float>(dy - L * std::sin(a)));

    // What the swing hands on to the fall or the rise once he lets go.
    if (move.y < 0.f) {
        g.fallSpeed = kMoveToFall * move.y;
        g.jumpImpulse = 0.f;
        g.rising = false;
        g.airborne = true;
    } else {
        g.fallSpeed = 0.f;
        g.jumpImpulse = std::min(kMoveToFall * move.y, kMostRiseImpulse);
        g.rising = true;
        g.airborne = false;
    }
    return -move;
}

void drawRope(GameScene& g) {
    const eng::Sprite* ring = targetRing(g);
    if (!g.onRope || g.gui->levelLost || !ring) {
        hideRope(g);
        return;
    }
    const float T = g.tileSize, u = g.unit;
    const eng::Vec2 R = ringOnScreen(g, ring);
    const eng::Vec2 feet = g.player->position();
    const eng::Vec2 H(g.player->scaleX() > 0.f ? feet.x + kHandAhead * u : feet.x - kHandAhead * u,
                      feet.y + T);

    // The hook flies out in five frames and stays at the ring.
    const float range = kHookRange * u;
    if (g.hookLength < range) {
        if (g.hookLength + kHookLastStep * u < range)
            g.hookLength += kHookStep * u;
        else
            g.hookLength = range;
    }

    const eng::Vec2 v = (H - R) * (g.hookLength / range);
    const eng::Vec2 tip = H - v;
    eng::Sprite* hook = g.ropeHook;
    hook->setVisible(true);
    hook->setPosition(tip);
    hook->setRotation(static_cast<float>(180.0 - std::atan2(double(v.y), double(v.x)) * kDegreesPerRadian));

    // A segment every 7 pixels of hook length, from the hand out.
    const eng::Vec2 step = (H - tip) / g.hookLength;
    bool pastHook = false;
    for (int i = 0; i < g.ropeSegments->count(); ++i) {
        const float gap = kSegmentGap * static_cast<float>(i);
        if (gap > g.hookLength) {
            pastHook = true;
            break;
        }
        eng::Sprite* segment = g.ropeSegments->at(i);
        segment->setVisible(true);
        segment->setPosition(H - step * gap);
        segment->setRotation(hook->rotation());
    }

    // The hook strikes the ring once per grab.
    if (pastHook && hook->opacity() == 255 && g.hookLength == range) {
        hook->setOpacity(kHookLanded);
        eng::AudioPlayer::shared().playEffect("ShootHookImpact.ogg");
        dustPuff(g, hook->position() - g.tileMap->position());
    }
}

}  // namespace level::obj

void GameScene::checkRope() {
    level::obj::ringSearch(*this);
}
eng::Vec2 GameScene::calcSchwingen() {
    return level::obj::swing(*this);
}
void GameScene::calcSeil() {
    level::obj::drawRope(*this);
}
