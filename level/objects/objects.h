// The level objects, one file per kind in this folder: how the level build
// places each kind from its map code and, as level play grows, the kind's
// per-frame pass. Each file keeps its tables and helpers to itself and
// offers the few entry points below; the scan of game_scene_build.cpp calls
// the placements in its fixed order, and the operations the game names
// (GameScene::makeLevel, GameScene::moveItems, ...) stay members of the
// level scene that forward here.
#pragma once

#include <cstdint>

#include "eng/node.h"
#include "eng/sprite.h"
#include "eng/types.h"
#include "level/tile_classes.h"

class GameScene;

namespace level::obj {

// The cell the scan stands on: its codes on the three layers and the
// placement shorthands. X(a) is a tiles right of the cell's left edge, Y(b)
// b tiles above its bottom edge on the map's own height H, F(b) the same on
// an 18-row base (an object placed by F sits H - 18 tiles lower than by Y).
struct ScanCell {
    int c = 0, r = 0;
    int info = 0, items = 0, water = 0;  // "Info", "Items", "Waterbridge"
    float T = 0.f;                       // tile size
    float H = 0.f;                       // the map's height in cells

    float X(float a) const { return (static_cast<float>(c) + a) * T; }
    float Y(float b) const { return (H - static_cast<float>(r) - 1.f + b) * T; }
    float F(float b) const { return (17.f - static_cast<float>(r) + b) * T; }
    // A child of the layer meets the same map point as a map child at p.
    eng::Vec2 onLayer(eng::Vec2 p) const { return {p.x - T, p.y}; }
    // The tag of an object made from the cell: its column-major index from 1.
    int tag() const { return 1 + c * static_cast<int>(H) + r; }
};

// ---- idle effects (decorations.cpp) --------------------------------------------------
// A fresh random delay of (R mod n) / d seconds.
float randomDelay(uint32_t n, float d);
// Runs `effect` on the node once `delay` seconds have passed; the effect then
// loops by itself.
void startIdleEffect(GameScene& g, eng::Node* node, float delay, void (GameScene::*effect)(eng::Node*));

// ---- terrain objects (terrain.cpp) -----------------------------------------------------
void tintWaterTile(GameScene& g, const ScanCell& at);
void placeLava(GameScene& g, const ScanCell& at);
void placeIce(GameScene& g, const ScanCell& at);
void placeCandle(GameScene& g, const ScanCell& at);

// ---- water bodies (water.cpp) ------------------------------------------------------------
// At the leftmost cell of a run of surface tiles: the surface and its colour bands.
void placeWaterBody(GameScene& g, const ScanCell& at);

// ---- rope (rope.cpp) ---------------------------------------------------------------------
void placeRopeRing(GameScene& g, const ScanCell& at);
// The rope's segments and its hook, parked far off until a ring is grabbed.
void makeRope(GameScene& g);
// Each frame: the nearest ring in reach above the player becomes the target
// and lights up; the others fade.
void ringSearch(GameScene& g);
// While he hangs: the pendulum's move of the player this frame, in the
// movement step's form (what is taken off his position).
eng::Vec2 swing(GameScene& g);
// Each frame: the hook's flight to the ring and the segments along the rope.
void drawRope(GameScene& g);

// ---- the objects' beat (animation.cpp) -----------------------------------------------------
// Shows the frame of a numbered picture, by the name's pattern ("Candle_%d.png").
void showNumbered(eng::Sprite* s, const char* pattern, int number);

// ---- sheet effects (game_scene_effects.cpp) ----------------------------------------------
// A puff of dust on the map at p: the short sheet run, started after 0.05 s;
// one thrown off a jump drifts by `drift` over `driftSeconds` meanwhile.
void dustPuff(GameScene& g, eng::Vec2 p, eng::Vec2 drift = {}, float driftSeconds = 0.f);

// ---- decorations (decorations.cpp) -------------------------------------------------------
bool isDecoration(int info);
void placeDecoration(GameScene& g, const ScanCell& at);

// ---- portals (portals.cpp) ---------------------------------------------------------------
bool isPortal(int info);
void placePortal(GameScene& g, const ScanCell& at);
// The object mover's third pass: the player through a portal to its partner.
void portalPass(GameScene& g);

// ---- platforms (platforms.cpp) -----------------------------------------------------------
bool isPlatform(int info);
void placePlatform(GameScene& g, const ScanCell& at);
// The object mover's first pass: every visible platform along its path,
// holding and carrying the player who stands on it.
void platformPass(GameScene& g);

// ---- blocks (blocks.cpp) -----------------------------------------------------------------
void placeStoneBlock(GameScene& g, const ScanCell& at);
void placeItemBlock(GameScene& g, const ScanCell& at);
// Whether a block sprite stands in a cell of "Items": an item block exactly
// at the cell's middle, a stone block (set a little higher) by the whole
// pixels of its height.
bool blockStandsIn(const GameScene& g, const eng::Sprite& block, Cell cell, bool stone);
// A struck block pulses and knocks out, frees or tosses what stands on it.
void knockOutOnBlock(GameScene& g, eng::Sprite* block);
// A broken or opened block leaves play: its cell emptied, the sprite hidden
// and burst into its pieces, then moved far to the right.
void clearBlock(GameScene& g, eng::Sprite* block, Cell cell);
// A broken block counts and bursts into its pieces at `position` (map coordinates).
void burstBlock(GameScene& g, eng::Vec2 position, int picture, int tag, int kind);
// Every piece in `debris` one frame on.
void moveDebris(GameScene& g);

// ---- power-ups (power_ups.cpp) -----------------------------------------------------------
bool isPowerUp(int info);
void placePowerUp(GameScene& g, const ScanCell& at);
// A power-up touched by a struck block: one inside an item block comes out
// of it, a visible one elsewhere is tossed up. Taken ones stay out of play.
void strikePowerUp(GameScene& g, eng::Sprite& item, const eng::Sprite& block);

// ---- enemies (enemies.cpp, sniper.cpp, guardian.cpp) ---------------------------------------
// The enemies placed from their table; the sniper and the guardian have their own.
bool isEnemy(int info);
void placeEnemy(GameScene& g, const ScanCell& at);
void placeSniper(GameScene& g, const ScanCell& at);
void placeGuardian(GameScene& g, const ScanCell& at);
// The guardian's health: the horizontal scale of the overlay's guardian bar.
double guardianBar(const GameScene& g);
// The object mover's second pass: every live enemy, power-up and item handed
// to its kind's mover.
void enemyPass(GameScene& g);

// ---- collectables (collectables.cpp) -------------------------------------------------------
bool isCollectable(int info);
// `goldPotsSeen` counts the gold-pot cells of the scan so far.
void placeCollectable(GameScene& g, const ScanCell& at, int& goldPotsSeen);
// The frame's pick-up: the gem, then at most one coin, cone or pot the player touches.
void collect(GameScene& g);

// ---- projectiles (projectiles.cpp) -----------------------------------------------------------
// A pine cone thrown from the player's hand the way he faces.
void throwCone(GameScene& g);
// The object mover's last pass: thrown cones and enemy bullets in flight.
void projectilePass(GameScene& g);

}  // namespace level::obj
