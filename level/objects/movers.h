// The movers of the enemy pass and the pieces the projectile pass shares
// with them, inside the objects folder. The pass (enemies.cpp) first runs the
// state an object counts through (defeated.cpp, power_ups.cpp), then hands
// it to its kind's mover: the walker (walker.cpp), the flyers and cyclers
// (flyers.cpp) or the sniper (sniper.cpp). Every mover ends in the contact
// test with the player (contact.cpp).
#pragma once

#include "eng/sprite.h"
#include "eng/types.h"

class GameScene;

namespace level::obj {

// ---- states (defeated.cpp, power_ups.cpp) ----------------------------------------
// A beaten enemy's countdown, its fall and its drop, 30 to 400 in its kind
// word. It neither moves nor touches the player in that frame.
void runDefeated(GameScene& g, eng::Sprite& s);
// A snail in its shell; it walks again at the end of it.
void runShell(GameScene& g, eng::Sprite& s);
// A power-up on its way out of a block (401 to 999 in its kind word).
void runLeavingBlock(GameScene& g, eng::Sprite& item);

// ---- movers ------------------------------------------------------------------------
// Walls, ledges, slopes and falls: the ground enemies, the guardian and the
// power-ups (walker.cpp).
void walk(GameScene& g, eng::Sprite& s);
// Kinds that ignore the ground (flyers.cpp).
void flyWasp(GameScene& g, eng::Sprite& s);
void swing(GameScene& g, eng::Sprite& s);
void hopFireball(GameScene& g, eng::Sprite& s);
void movePincher(GameScene& g, eng::Sprite& s);
// A head or an arm turns to the player; the arm shoots (sniper.cpp).
void moveSniperPart(GameScene& g, eng::Sprite& s);

// ---- the player ----------------------------------------------------------------------
// The contact test: a stomp, a hurt, or a power-up taken (contact.cpp).
void touchPlayer(GameScene& g, eng::Sprite& s);
// What beating an enemy does alike for a stomp, a thrown cone and a struck
// block (contact.cpp): the points and one more kill; the sound by its kind;
// a small fry squashed flat; a snail gone into its shell.
void countKill(GameScene& g);
const char* beatenSound(float kind);
void squash(eng::Sprite& fry);
void intoShell(eng::Sprite& snail);
// A visible power-up the player touches (power_ups.cpp).
void takePowerUp(GameScene& g, eng::Sprite& item);
// The bounce off a stomped enemy (contact.cpp).
void bounceOffEnemy(GameScene& g);

// ---- shared with the projectile pass (projectiles.cpp) --------------------------
// A pine cone knocked out of the player's hand or off what a thrown one hit:
// it flies off sideways at velX from a point of the layer, falls and fades.
void dropConePiece(GameScene& g, eng::Vec2 at, float velX);

// ---- the sniper (sniper.cpp) ---------------------------------------------------------
// All three parts of a sniper, found by the tag they share, fall off the screen.
void knockOutSniper(GameScene& g, int tag);

}  // namespace level::obj
