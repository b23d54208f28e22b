// The player's picture cycles (run, swim, rope), the countdown of the
// run-faster and jump-higher power-ups with their trail of afterimages, the
// colour pulse of invulnerability, and the dust of a wall slide.
#include <cmath>

#include "eng/actions.h"
#include "level/game_scene.h"
#include "level/game_scene_play.h"
#include "level/objects/objects.h"

using namespace level::play;

// Frames of wall sliding between two puffs: one counter for every level
// scene, never reset.
int GameScene::wallFogFrames = 0;

namespace {

// ---- run cycle --------------------------------------------------------------------
// Eight pictures, each for 5 counts of the shared counter; the count's step
// grows with the run velocity.
constexpr float kCycleBand = 5.f;
constexpr int kRunPictures = 8;
constexpr int kSwimPictures = 6;
struct RunRate {
    float below;  // |moveX|
    float step;
};
constexpr RunRate kRunRates[] = {{100.f, 0.5f}, {150.f, 0.75f}};
constexpr float kRunFastStep = 1.f;
// Legs spin on ice when a run starts slowly.
constexpr float kIceSpinStep = 1.5f;

// ---- rope cycle ------------------------------------------------------------------------
// At these counts the rope picture changes: forth over five pictures and
// back, 40 counts in all; the last (and anything beyond) starts again.
struct RopePicture {
    float count;
    int steering;  // either run speed above 0
    int still;
};
constexpr RopePicture kRopeCycle[] = {
    {5.f, kFrameRopeSteering, kFrameRopeStill},          {10.f, kFrameRopeSteering + 1, kFrameRopeStill + 1},
    {15.f, kFrameRopeSteering + 2, kFrameRopeStill + 2}, {20.f, kFrameRopeSteering + 3, kFrameRopeStill + 3},
    {25.f, kFrameRopeSteering + 4, kFrameRopeStill + 4}, {30.f, kFrameRopeSteering + 3, kFrameRopeStill + 3},
    {35.f, kFrameRopeSteering + 2, kFrameRopeStill + 2},
};
constexpr float kRopeCycleEnd = 40.f;
constexpr int kRopeCycleEndSteering = kFrameRopeSteering + 1;
constexpr int kRopeCycleEndStill = kFrameRopeStill + 1;

// ---- afterimages and the invulnerability pulse ------------------------------------------
constexpr uint8_t kAfterimageOpacity = 200;
constexpr float kAfterimageFade = 0.05f;
constexpr int kAfterimageZ = 4;
// Above this many frames left, invulnerability pulses the green away and back.
constexpr int kPulseFrom = 60;
constexpr int kPulseStep = 15;
constexpr int kPulsePeriod = 510;
constexpr eng::Color3B kWhite{255, 255, 255};

// ---- wall dust ----------------------------------------------------------------------------
constexpr int kWallFogEvery = 8;
constexpr float kWallFogOut = 25.f;  // u beside the feet
constexpr float kWallFogUp = 2.f;    // u

// The run picture for a count of the shared counter: 5 counts each.
int runPictureFor(float n) {
    for (int k = 0; k < kRunPictures; ++k)
        if (n <= kCycleBand * static_cast<float>(k + 1)) return kFrameRun + k;
    return 0;
}

bool steering(const GameScene& g) {
    return g.runSpeedRight > 0.f || g.runSpeedLeft > 0.f;
}

const char* afterimagePicture(const GameScene& g) {
    if (g.rising) return kPlayerPictures[kFrameJumpTop];
    if (g.airborne) return kPlayerPictures[kFrameFalling];
    if (g.runSpeedRight == 0.f && g.runSpeedLeft == 0.f) return kPlayerPictures[kFrameIdle];
    const int run = runPictureFor(g.animFrames);
    return kPlayerPictures[run != 0 ? run : kFrameRun + kRunPictures - 1];
}

// The trail shows only what the power-ups change: jump higher in the air,
// run faster on the move (both: always); never in water, on the rope or
// while the player is unseen.
bool afterimageSeen(const GameScene& g) {
    const bool runFaster = g.runFasterFrames > 0, jumpHigher = g.jumpHigherFrames > 0;
    if (jumpHigher && !runFaster && !g.rising && !g.airborne) return false;
    if (runFaster && !jumpHigher && g.runSpeedRight == 0.f && g.runSpeedLeft == 0.f) return false;
    return g.swimFrames == 0 && !g.onRope && g.player->opacity() != 0;
}

void leaveAfterimage(GameScene& g) {
    eng::Ptr<eng::Sprite> image = eng::Sprite::createWithSpriteFrameName(afterimagePicture(g));
    image->setPosition(g.player->position() - g.tileMap->position());
    image->setAnchorPoint({0.5f, 0.1f});
    image->setScaleX(g.player->scaleX());
    g.tileMap->addChild(image, kAfterimageZ);
    image->setOpacity(afterimageSeen(g) ? kAfterimageOpacity : 0);
    image->runAction(eng::Sequence::create(eng::FadeTo::create(kAfterimageFade, 0),
                                           eng::CallFuncN::create(&g, &GameScene::Loeschen2)));
}

void pulse(GameScene& g) {
    if (g.invulnerableFrames <= kPulseFrom) {
        g.player->setColor(g.world == 6 ? kUnderwaterTint : kWhite);
        return;
    }
    g.ghostState += kPulseStep;
    const int v = g.ghostState;
    if (v == kPulsePeriod) {
        g.ghostState = 0;
        g.player->setColor(kWhite);
    } else if (v <= 255) {
        g.player->setColor({255, static_cast<uint8_t>(255 - v), 255});
    } else {
        g.player->setColor({255, static_cast<uint8_t>(v - 255), 255});
    }
}

}  // namespace

void GameScene::walkAnimation() {
    const float speed = std::fabs(moveX);
    float step = kRunFastStep;
    for (const RunRate& rate : kRunRates)
        if (speed < rate.below) {
            step = rate.step;
            break;
        }
    if (speed < kRunRates[0].below && onIce(*this) && steering(*this)) step = kIceSpinStep;

    idleFrames = 1;
    const int picture = runPictureFor(animFrames);
    if (picture == 0) {
        animFrames = 0.f;
        return;
    }
    showPlayerFrame(*this, picture);
    animFrames += step;
}

void GameScene::swimAnimation() {
    if (swimFrames <= 0 || (!rising && !airborne)) return;
    animFrames += 1.f;
    idleFrames = 1;
    for (int k = 0; k < kSwimPictures; ++k)
        if (animFrames <= kCycleBand * static_cast<float>(k + 1)) {
            showPlayerFrame(*this, kFrameSwim + k);
            return;
        }
    animFrames = 0.f;
}

void GameScene::schwingAnimation() {
    if (!onRope) return;
    animFrames += 1.f;
    idleFrames = 1;
    const bool steers = steering(*this);
    if (animFrames >= kRopeCycleEnd) {
        showPlayerFrame(*this, steers ? kRopeCycleEndSteering : kRopeCycleEndStill);
        animFrames = 0.f;
        return;
    }
    for (const RopePicture& p : kRopeCycle)
        if (animFrames == p.count) {
            showPlayerFrame(*this, steers ? p.steering : p.still);
            return;
        }
}

void GameScene::calcGhostEffect() {
    if (runFasterFrames > 0) --runFasterFrames;
    if (jumpHigherFrames > 0) --jumpHigherFrames;
    if (runFasterFrames > 0 || jumpHigherFrames > 0) leaveAfterimage(*this);
    pulse(*this);
}

void GameScene::wallFog() {
    if (++wallFogFrames < kWallFogEvery) return;
    wallFogFrames = 0;
    float side = 0.f;
    if (wallRight)
        side = 1.f;
    else if (wallLeft)
        side = -1.f;
    else
        return;
    playEffect("WallSlide.ogg");
    const eng::Vec2 feet = player->position() - tileMap->position();
    level::obj::dustPuff(*this, feet + eng::Vec2(side * kWallFogOut * unit, kWallFogUp * unit));
}
