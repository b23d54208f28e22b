// Small pieces shared by the level scene's play steps (frame step, touches,
// collision, camera, movement, jump and fall): cell lookups around the
// player, the player's pictures and the node moves of the world scroll,
// which the level build's world shifts use too.
#pragma once

#include <cmath>

#include "eng/array.h"
#include "eng/audio_player.h"
#include "eng/node.h"
#include "eng/sprite.h"
#include "level/game_scene.h"
#include "level/tile_classes.h"

namespace level::play {

// The player's pictures by their numbers.
inline constexpr int kFrameIdle = 1;
inline constexpr int kFrameJumpTop = 4;
inline constexpr int kFrameFalling = 5;
inline constexpr int kFrameWallSlide = 6;
inline constexpr int kFrameDead = 7;
inline constexpr int kFrameRun = 24;

// The hidden invulnerability sequence: twelve steering touches, each left
// (true) or right of the split, then a jump touch.
inline constexpr bool kHiddenSequence[] = {true, true, false, false, true, false,
                                           true, false, false, true, true, false};
inline constexpr int kHiddenSequenceLength = static_cast<int>(sizeof(kHiddenSequence) / sizeof(kHiddenSequence[0]));

// Rounds halves away from zero.
inline double roundAway(double v) { return std::round(v); }

inline void playEffect(const char* file) { eng::AudioPlayer::shared().playEffect(file); }

inline void showPlayerFrame(GameScene& g, const char* frame, int number) {
    g.player->setDisplayFrameWithName(frame);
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
