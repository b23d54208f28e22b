// Small pieces shared by the level scene's play steps (frame step, touches,
// collision, camera, movement, jump and fall): the jump phase, the tuning
// they share, the player's pictures, cell lookups around the player and the
// node moves of the world scroll, which the level build's world shifts use
// too.
#pragma once

#include <cmath>

#include "eng/array.h"
#include "eng/audio_player.h"
#include "eng/node.h"
#include "eng/sprite.h"
#include "level/game_scene.h"
#include "level/tile_classes.h"

namespace level::play {

// The jump phase (`moveState`): where the player is in his jumps, which
// decides what the next jump touch does.
enum JumpPhase : int {
    kJumpHeldOut = 0,  // a plain jump held into its 20th frame: the second jump is given up
    kOnGround = 1,
    kFirstJump = 2,   // in the air with the second jump still open
    kSecondJump = 3,  // the second jump made, or in water
    kSwimStroke = 10,
};

// The jump impulse the rise spends each frame, and a held jump wins back.
inline constexpr float kImpulseStep = 0.5f;
// A jump's impulse (a jump touch, a bounce off a stomped enemy).
inline constexpr float kJumpImpulse = 8.f;
// The jump factor grows with the run speed at the jump.
inline constexpr float kJumpFactorFast = 75.f;     // from run speed kFastRun
inline constexpr float kJumpFactorRunning = 68.f;  // from run speed kRunning
inline constexpr float kJumpFactorStanding = 60.f;
inline constexpr float kFastRun = 20.f;
inline constexpr float kRunning = 10.f;
// The fall speed with which a rise that ends (its top, a head stop) turns
// into a fall.
inline constexpr float kRiseEndFallSpeed = -2.f;

// The parallax: clouds and backgrounds move by these shares of the world's move.
inline constexpr double kCloudShare = 0.2;
inline constexpr double kBackgroundShare = 0.1;

// The player's pictures by their numbers: `playerFrame` keeps the number of
// the one shown. 1 to 3 idle, 4 to 6 jump, 7 dead, 8 to 13 swim, 14 to 18
// the rope while steering, 19 to 23 the rope hanging still (there is no
// rope picture 6), 24 to 31 run.
// clang-format off
inline constexpr const char* kPlayerPictures[] = {
    "",
    "Pobb_Idle_0001.png", "Pobb_Idle_0002.png", "Pobb_Idle_0003.png",
    "Pobb_Jump_0001.png", "Pobb_Jump_0002.png", "Pobb_Jump_0003.png",
    "Pobb_Dead.png",
    "Pobb_Swim_0001.png", "Pobb_Swim_0002.png", "Pobb_Swim_0003.png",
    "Pobb_Swim_0004.png", "Pobb_Swim_0005.png", "Pobb_Swim_0006.png",
    "Pobb_Rope_0001.png", "Pobb_Rope_0002.png", "Pobb_Rope_0003.png", "Pobb_Rope_0004.png", "Pobb_Rope_0005.png",
    "Pobb_Rope_0007.png", "Pobb_Rope_0008.png", "Pobb_Rope_0009.png", "Pobb_Rope_0010.png", "Pobb_Rope_0011.png",
    "Pobb_Run_0001.png", "Pobb_Run_0002.png", "Pobb_Run_0003.png", "Pobb_Run_0004.png",
    "Pobb_Run_0005.png", "Pobb_Run_0006.png", "Pobb_Run_0007.png", "Pobb_Run_0008.png",
};
// clang-format on
inline constexpr int kFrameIdle = 1;  // the first of the idle pictures
inline constexpr int kFrameJumpTop = 4;
inline constexpr int kFrameFalling = 5;
inline constexpr int kFrameWallSlide = 6;
inline constexpr int kFrameDead = 7;
inline constexpr int kFrameSwim = 8;
inline constexpr int kFrameRopeSteering = 14;
inline constexpr int kFrameRopeStill = 19;
inline constexpr int kFrameRun = 24;
static_assert(sizeof(kPlayerPictures) / sizeof(kPlayerPictures[0]) == 32, "the player has pictures 1 to 31");

// The hidden invulnerability sequence: twelve steering touches, each left
// (true) or right of the split, then a jump touch.
inline constexpr bool kHiddenSequence[] = {true, true, false, false, true, false,
                                           true, false, false, true, true, false};
inline constexpr int kHiddenSequenceLength = static_cast<int>(sizeof(kHiddenSequence) / sizeof(kHiddenSequence[0]));

// Rounds halves away from zero.
inline double roundAway(double v) { return std::round(v); }

inline void playEffect(const char* file) { eng::AudioPlayer::shared().playEffect(file); }

// Every road that wins the level: it is finished, the won sequence runs and
// the player fades out (game_scene_won.cpp).
void winLevel(GameScene& g);

// Shows the player's picture of that number (1 to 31).
inline void showPlayerFrame(GameScene& g, int number) {
    g.player->setDisplayFrameWithName(kPlayerPictures[number]);
    g.playerFrame = number;
}

inline float mapRowsOf(const GameScene& g) { return g.tileMap ? g.tileMap->mapSize().height : 0.f; }
inline eng::Vec2 mapPositionOf(const GameScene& g) {
    return g.tileMap ? g.tileMap->position() : eng::Vec2();
}

// The cell of a point of the level layer.
inline Cell cellAt(const GameScene& g, eng::Vec2 p) {
    return cellOf(p, mapPositionOf(g), g.tileSize, mapRowsOf(g));
}

// A probe cell that the head-collision step stored this frame.
inline Cell probeCell(const GameScene& g, Probe probe) {
    return {g.tileProbes[2 * probe], g.tileProbes[2 * probe + 1]};
}
inline void storeProbe(GameScene& g, Probe probe, Cell c) {
    g.tileProbes[2 * probe] = c.col;
    g.tileProbes[2 * probe + 1] = c.row;
}

// Ice: the "Info" cell below the left-foot cell, or else the one below the
// right-foot cell, holds an ice tile.
inline bool onIce(const GameScene& g) {
    const Cell l = probeCell(g, kLeftFoot);
    const Cell r = probeCell(g, kRightFoot);
    return isIceTile(tileAt(g.infoLayer, l.col, l.row + 1)) || isIceTile(tileAt(g.infoLayer, r.col, r.row + 1));
}

inline bool facingRight(const GameScene& g) { return g.player->scaleX() == 1.f; }

// The jump factor for a jump starting now, by the faster run speed.
inline float jumpFactorFor(const GameScene& g) {
    if (g.runSpeedRight >= kFastRun || g.runSpeedLeft >= kFastRun) return kJumpFactorFast;
    if (g.runSpeedRight >= kRunning || g.runSpeedLeft >= kRunning) return kJumpFactorRunning;
    return kJumpFactorStanding;
}

// Moves every node of an array by d.
template <class T>
void moveAll(eng::Array<T>* nodes, eng::Vec2 d) {
    if (!nodes) return;
    for (const eng::Ptr<T>& n : *nodes) n->setPosition(n->position() + d);
}
inline void moveNode(eng::Node* n, eng::Vec2 d) {
    if (n) n->setPosition(n->position() + d);
}

// Moves the tile map and every level object of the layer by d: the world's
// move under the view and under the running player alike.
inline void moveWorld(GameScene& g, eng::Vec2 d) {
    moveNode(g.tileMap, d);
    moveAll(g.enemies.get(), d);
    moveAll(g.platforms.get(), d);
    moveAll(g.projectiles.get(), d);
    moveAll(g.waterLayers.get(), d);
    moveAll(g.portals.get(), d);
    moveNode(g.goalRainbow, d);
    moveNode(g.startRainbow, d);
}

}  // namespace level::play
