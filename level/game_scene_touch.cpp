// Touches during play. The window has four regions: a strip along the top
// pauses, the right half jumps, a corner at its right edge throws a pine cone
// while cones are held, and the left half steers left or right of a split
// point. Also the jump start (ground, double, wall and swim jumps, the rope
// grab), the throw of a pine cone and the hidden invulnerability sequence.
#include <cmath>

#include "eng/actions.h"
#include "eng/layer.h"
#include "level/game_scene.h"
#include "level/game_scene_play.h"
#include "level/objects/objects.h"
#include "level_ui/game_gui.h"

using namespace level::play;

namespace {

// ---- tuning -----------------------------------------------------------------------
// The jump impulse of a swim stroke (a jump's is kJumpImpulse); a wall jump
// always takes the highest jump factor.
constexpr float kStrokeImpulse = 7.f;
// A wall jump kicks off with a braking slide away from the wall.
constexpr float kWallKick = -50.f;
// A swim stroke in mid-air needs this many frames in the water first.
constexpr int kStrokeAfterSwimFrames = 5;
// The rope's swing starts from the run velocity times this; let go, a
// quarter of the last velocity goes on as a braking slide.
constexpr double kRopeSwingShare = 0.12;
constexpr float kRopeLetGoDivisor = 4.f;
// The old direction's speed, turned into a braking slide: a tenth in the
// air, a fifth on the ground. A steering touch restarts a run at a fifth.
constexpr float kAirBrakeDivisor = 10.f;
constexpr float kGroundBrakeDivisor = 5.f;
constexpr int kRestartDivisor = 5;

// Window regions in pixels (origin bottom-left), in design points of the
// small window class; f * s is H / 320 in both window classes.
constexpr float kPauseStrip = 50.f;
constexpr float kThrowCornerWidth = 80.f, kThrowCornerBottom = 100.f;
constexpr float kSplitSmall = 105.f, kSplitLarge = 165.f;  // the steering split, in points times s

struct Regions {
    float W, H, f, s;
    bool topStrip(eng::Vec2 p) const { return p.y > H - kPauseStrip * f * s; }
    bool rightHalf(eng::Vec2 p) const { return p.x > W * 0.5f; }
    bool throwCorner(eng::Vec2 p) const {
        return p.x > W - kThrowCornerWidth * f * s && p.y > kThrowCornerBottom * f * s;
    }
    float split() const { return f == 2.f ? kSplitLarge * s : kSplitSmall * s; }
};

Regions regionsOf(const GameScene& g) { return {g.winWidth, g.winHeight, g.sizeFactor, g.layerScale}; }

// The old direction's speed becomes a braking slide, cut to a whole number.
float brakeOf(const GameScene& g, float speed) {
    const float d = (g.rising || g.airborne) ? kAirBrakeDivisor : kGroundBrakeDivisor;
    const float v = std::trunc(std::fabs(speed) / d);
    return v == 0.f ? 0.f : -v;
}

// A new steering touch restarts the run: 1 from rest, else a fifth of the
// whole-number speed.
float restartOf(float speed) {
    if (speed == 0.f) return 1.f;
    return static_cast<float>(static_cast<int>(std::fabs(speed)) / kRestartDivisor);
}

void advanceHiddenSequence(GameScene& g, bool left) {
    if (g.hiddenModeStep < kHiddenSequenceLength && kHiddenSequence[g.hiddenModeStep] == left)
        ++g.hiddenModeStep;
    else
        g.hiddenModeStep = 0;
}

void startRise(GameScene& g, float impulse, float factor) {
    g.airborne = false;
    g.rising = true;
    g.jumpFrames = 0;
    g.blockBreakLock = false;
    g.jumpHeld = true;
    g.jumpImpulse = impulse;
    g.jumpFactor = factor;
}

void jumpPicture(GameScene& g) {
    playEffect("Jump.wav");
    showPlayerFrame(g, kFrameJumpTop);
}

void swimStroke(GameScene& g) {
    startRise(g, kStrokeImpulse, jumpFactorFor(g));
    g.moveState = kSwimStroke;
    playEffect("Swim.ogg");
}

// The phase goes up one: from the ground to the first jump.
void groundJump(GameScene& g) {
    startRise(g, kJumpImpulse, jumpFactorFor(g));
    g.moveState += 1;
    jumpPicture(g);
}

// Four dust puffs from the player's feet, drifting down and out while
// they play, then the second jump.
constexpr float kPuffDrift = 0.45f;  // seconds
void doubleJump(GameScene& g) {
    struct Puff {
        eng::Vec2 offset, move;  // u
    };
    static const Puff kPuffs[] = {
        {{-10.f, 5.f}, {-8.f, -15.f}},
        {{10.f, 4.f}, {8.f, -15.f}},
        {{-4.f, 0.f}, {-2.f, -20.f}},
        {{4.f, 2.f}, {2.f, -20.f}},
    };
    const float u = g.unit;
    const eng::Vec2 feet = g.player->position() - g.tileMap->position();
    for (const Puff& p : kPuffs) level::obj::dustPuff(g, feet + p.offset * u, p.move * u, kPuffDrift);
    startRise(g, kJumpImpulse, jumpFactorFor(g));
    g.moveState = kSecondJump;
    jumpPicture(g);
}

void wallJump(GameScene& g) {
    startRise(g, kJumpImpulse, kJumpFactorFast);
    g.moveState = kFirstJump;
    if (g.wallLeft) {
        g.runSpeedLeft = 0.f;
        if (g.runSpeedRight == 0.f) g.runSpeedRight = kWallKick;
    } else {
        g.runSpeedRight = 0.f;
        if (g.runSpeedLeft == 0.f) g.runSpeedLeft = kWallKick;
    }
    jumpPicture(g);
}

// A tap with a ring in reach grabs it, or lets go; letting go while neither
// running nor falling carries the swing on as a braking slide.
void ropeGrab(GameScene& g) {
    if (!g.ropeHook->isVisible()) playEffect("ShootHook.ogg");
    g.ropeHook->setOpacity(255);
    g.onRope = !g.onRope;
    g.ropeAngularSpeed = static_cast<float>(g.moveX * kRopeSwingShare);
    g.moveState = kFirstJump;
    g.hookLength = 0.f;
    if (!g.onRope && g.runSpeedRight <= 0.f && g.runSpeedLeft <= 0.f && g.fallSpeed == 0.f) {
        const float slide = -std::floor(std::fabs(g.lastMoveX) / kRopeLetGoDivisor);
        if (g.lastMoveX < 0.f)
            g.runSpeedRight = slide;
        else
            g.runSpeedLeft = slide;
    }
}

void endHeldJump(GameScene& g) {
    g.jumpHeld = false;
    g.jumpButtonDown = false;
    g.gui->jumpButton(false);
}

// The hidden mode's notice, shown only while cones are held.
void showHiddenModeNotice(GameScene& g) {
    eng::Ptr<eng::LayerColor> shade =
        eng::LayerColor::create(eng::Color4B(0, 0, 0, 0), g.winWidth, g.winHeight);
    shade->setOpacity(0);
    g.addChild(shade, 1);
    shade->runAction(eng::Sequence::create(eng::FadeTo::create(0.5f, 120), eng::DelayTime::create(2.f),
                                           eng::FadeTo::create(0.5f, 0),
                                           eng::CallFuncN::create(&g, &GameScene::Loeschen)));

    eng::Ptr<eng::Sprite> notice =
        eng::Sprite::createWithSpriteFrameName("Cheat_" + gameGUI::languageSuffix() + ".png");
    notice->setPosition(240.f, 160.f);
    notice->setOpacity(0);
    notice->setScale(0.7f);
    g.addChild(notice, 1);
    notice->runAction(eng::Spawn::create(
        eng::Sequence::create(eng::ScaleTo::create(0.5f, 1.1f), eng::ScaleTo::create(0.3f, 1.0f),
                              eng::DelayTime::create(1.7f), eng::ScaleTo::create(0.5f, 0.65f)),
        eng::Sequence::create(eng::FadeIn::create(0.5f), eng::DelayTime::create(2.f), eng::FadeOut::create(0.5f),
                              eng::CallFuncN::create(&g, &GameScene::Loeschen))));
}

void completeHiddenSequence(GameScene& g) {
    g.hiddenMode = true;
    g.reorderChild(g.player, 0);
    if (g.gui->zapfen != 0) showHiddenModeNotice(g);
}

void turnLeft(GameScene& g) {
    g.gui->leftButton(true);
    g.gui->rightButton(false);
    g.runSpeedRight = brakeOf(g, g.runSpeedRight);
    if (g.player->scaleX() == 1.f) {
        playEffect("pobeFlip2.ogg");
        g.player->setScaleX(-1.f);
    }
}

void turnRight(GameScene& g) {
    g.gui->rightButton(true);
    g.gui->leftButton(false);
    g.runSpeedLeft = brakeOf(g, g.runSpeedLeft);
    if (g.player->scaleX() == -1.f) {
        playEffect("pobeFlip1.wav");
        g.player->setScaleX(1.f);
    }
}

}  // namespace

void GameScene::touchesBegan(const eng::TouchSet& touches) {
    if (gui->inputBlocked || gui->levelLost) return;
    const Regions r = regionsOf(*this);
    for (const eng::Touch* touch : touches) {
        const eng::Vec2 p = touch->location;
        if (r.topStrip(p)) {
            gui->pushBreak();
            return;  // the rest of the set is not looked at
        }
        if (r.rightHalf(p)) {
            if (gui->zapfen != 0 && r.throwCorner(p)) {
                pushShoot();
                gui->shootButton(true);
                continue;
            }
            if (hiddenModeStep == kHiddenSequenceLength)
                completeHiddenSequence(*this);
            else
                hiddenModeStep = 0;
            pushJump();
            gui->jumpButton(true);
            continue;
        }
        if (steerLocked) continue;
        if (p.x < r.split()) {
            turnLeft(*this);
            runSpeedLeft = restartOf(runSpeedLeft);
            leftPadDown = true;
            advanceHiddenSequence(*this, true);
        } else {
            turnRight(*this);
            runSpeedRight = restartOf(runSpeedRight);
            leftPadDown = false;
            advanceHiddenSequence(*this, false);
        }
    }
}

void GameScene::touchesMoved(const eng::TouchSet& touches) {
    if (gui->inputBlocked || gui->levelLost || steerLocked) return;
    const Regions r = regionsOf(*this);
    for (const eng::Touch* touch : touches) {
        const eng::Vec2 p = touch->location;
        if (!(p.x < r.W * 0.5f)) continue;
        // Only a finger that crosses the split turns the player.
        if (p.x < r.split()) {
            if (leftPadDown) continue;
            turnLeft(*this);
            runSpeedLeft = 1.f;
            leftPadDown = true;
        } else {
            if (!leftPadDown) continue;
            turnRight(*this);
            runSpeedRight = 1.f;
            leftPadDown = false;
        }
    }
}

void GameScene::touchesEnded(const eng::TouchSet& touches) {
    if (gui->inputBlocked || gui->levelLost) return;
    const Regions r = regionsOf(*this);
    for (const eng::Touch* touch : touches) {
        const eng::Vec2 p = touch->location;
        if (r.rightHalf(p)) {
            if (gui->zapfen == 0 && jumpButtonDown)
                endHeldJump(*this);
            else if (r.throwCorner(p))
                gui->shootButton(false);
            else if (jumpButtonDown)
                endHeldJump(*this);
            continue;
        }
        if (steerLocked) continue;
        // The steering finger lifted: the run turns into a braking slide.
        if (runSpeedRight > 0.f) {
            runSpeedRight = -2.f * runSpeedRight;
            runSpeedLeft = 0.f;
            gui->rightButton(false);
        } else if (runSpeedLeft > 0.f) {
            runSpeedLeft = -2.f * runSpeedLeft;
            runSpeedRight = 0.f;
            gui->leftButton(false);
        } else {
            gui->rightButton(false);
            gui->leftButton(false);
        }
    }
}

void GameScene::pushJump() {
    jumpButtonDown = true;
    if (wallLeft || wallRight) {
        wallJump(*this);
    } else if (ropeTarget >= 0) {
        ropeGrab(*this);
    } else if (!rising && !airborne) {
        if (moveState == kFirstJump) {
            if (swimFrames != 0)
                swimStroke(*this);
            else
                doubleJump(*this);
        } else if (swimFrames != 0) {
            swimStroke(*this);
        } else {
            groundJump(*this);
        }
    } else if (moveState == kFirstJump) {
        if (swimFrames != 0)
            swimStroke(*this);
        else
            doubleJump(*this);
    } else if (swimFrames > kStrokeAfterSwimFrames) {
        swimStroke(*this);
    }
}

void GameScene::pushShoot() {
    if (gui->zapfen < 1 || wallLeft || wallRight) return;
    playEffect("Shoot.wav");
    gui->subZapfen();
    level::obj::throwCone(*this);
}
