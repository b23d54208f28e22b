// What the eight words of the game-object record mean, kind by kind. Every
// level object is a plain sprite carrying the record (eng::GameObjectRecord,
// all zero when the sprite gets its texture); the array that holds it, then
// its kind word, say what it is and so what its words mean. Each view below
// names one kind's words, so that each meaning is written down once:
//
//   level::obj::Platform p(*sprite);
//   p.pathCounter += p.step;
//
// Distances are pixels of the level layer, counters are frames. A word a
// view does not name stays 0 for that kind.
#pragma once

#include "eng/sprite.h"

namespace level::obj {

using Record = eng::GameObjectRecord;

// ---- `platforms` ------------------------------------------------------------------
namespace platform {
inline constexpr int kAcross = 1;    // right, then back left
inline constexpr int kUpDown = 2;    // up, then back down
inline constexpr int kSinking = 3;   // stands; sinks while stood on
inline constexpr int kUpRight = 4;   // up and right, then back
inline constexpr int kBreaking = 5;  // stands; breaks once it has borne the player long enough
inline constexpr int kUpLeft = 6;    // up and left, then back
}  // namespace platform

struct Platform {
    explicit Platform(Record& r) : kind(r.objKind), pathCounter(r.objSpeed), step(r.objPhase) {}
    float& kind;  // platform::
    // Runs out from 1 towards 108 and back from -1 towards -108 (0 counts as
    // the way back); on a breaking platform the frames it still bears.
    float& pathCounter;
    // Added to or taken from the path counter each frame; also the move per
    // frame, in u. 0 for the platforms that stand.
    float& step;
};

// ---- `enemies`: enemies, power-ups, the sniper and the guardian --------------------
// Kind codes of the live enemies; a power-up in the same array is
// power_up::kKind.
namespace enemy {
inline constexpr int kSmallFry = 2;
inline constexpr int kRedSnail = 3;
inline constexpr int kBlueSnail = 4;
inline constexpr int kSniper = 5;  // each of its three parts
inline constexpr int kPincher = 6;
inline constexpr int kSpiky = 7;
inline constexpr int kWasp = 8;
inline constexpr int kFireball = 9;
inline constexpr int kBird = 10;
inline constexpr int kBumblebee = 11;
inline constexpr int kFish = 12;
inline constexpr int kJellyfish = 13;
inline constexpr int kGuardian = 14;  // the wizard too
}  // namespace enemy

namespace snail {
inline constexpr int kRed = 1;
inline constexpr int kBlue = 2;
}  // namespace snail

// The states an enemy counts through in its kind word once it is beaten,
// above every kind code.
namespace enemy_state {
inline constexpr int kSquashed = 30;     // a flattened small fry: lies still, counting up
inline constexpr int kDrop = 100;        // the squashed one leaves its coin or cone; a struck one falls from here
inline constexpr int kFallingEnd = 200;  // 101 to 200: falling off the screen
inline constexpr int kKnockedUp = 215;   // struck from below: rises, counting down to 201, then falls
inline constexpr int kKnockedUpEnd = 400;
inline constexpr int kShell = 1000;      // a snail in its shell, counting up to 1600
inline constexpr int kShellOut = 1600;   // from here it walks again
}  // namespace enemy_state

// Where a beaten enemy is parked, hidden, for the rest of the level.
inline constexpr eng::Vec2 kParked{50000.f, 2000.f};

struct Enemy {
    explicit Enemy(Record& r)
        : state(r.objKind),
          speed(r.objSpeed),
          phase(r.objPhase),
          cycleToggle(r.objIndex),
          cycleFrame(r.objFlag) {}
    // The kind code (enemy::) while it lives. Above the kinds it counts
    // through a state: 30 to 99 squashed, at 100 it leaves a coin or a cone,
    // 101 to 200 falling off the screen, 201 to 400 knocked up from below,
    // 1000 to 1600 a snail in its shell.
    float& state;
    // The move per frame, its sign the direction (x - speed); the fireball's
    // hop factor.
    float& speed;
    // The phase counter of the pincher, the fireball and the swinging kinds;
    // a snail's colour (snail::).
    float& phase;
    // The own picture cycle of a wasp, a bumblebee and a fish: its direction
    // toggle and its frame counter. The pincher keeps its direction toggle in
    // the frame word; the bird's toggle says whether its call is heard.
    int& cycleToggle;
    int& cycleFrame;
};

namespace power_up {
inline constexpr int kKind = 1;  // the kind word of a power-up at rest or walking
// Types.
inline constexpr int kHeart = 1;
inline constexpr int kTime = 2;
inline constexpr int kRunFaster = 3;
inline constexpr int kJumpHigher = 4;
inline constexpr int kInvulnerability = 5;
// Placements.
inline constexpr int kInOpen = -1;  // stands free and never falls
inline constexpr int kInBlock = 0;  // waits hidden in the item block below
// States while it leaves a block, in the kind word.
inline constexpr int kTossedDown = 401;  // 401 to 500: tossed, coming down
inline constexpr int kTossed = 520;      // 501 to 600: tossed by a struck block, going up
inline constexpr int kRising = 601;      // 601 to 655: rising out of its struck block
inline constexpr int kRisen = 656;       // out: a power-up that walks
}  // namespace power_up

struct PowerUp {
    explicit PowerUp(Record& r)
        : state(r.objKind), speed(r.objSpeed), placement(r.objPhase), type(r.objItemType) {}
    // power_up::kKind; while it leaves a block, 401 to 500 tossed and coming
    // down, 501 to 600 tossed and going up, 601 to 656 rising out of it.
    float& state;
    float& speed;      // sideways (x - speed); 0 until it walks
    float& placement;  // power_up::kInOpen or kInBlock
    int& type;         // power_up:: types
};

namespace sniper {
inline constexpr int kBody = 0;
inline constexpr int kHead = 1;
inline constexpr int kArm = 2;
}  // namespace sniper

struct SniperPart {
    explicit SniperPart(Record& r) : kind(r.objKind), shotTimer(r.objSpeed), part(r.objPhase) {}
    float& kind;       // enemy::kSniper
    float& shotTimer;  // counts up to the next shot; only the arm's is used
    float& part;       // sniper::
};

namespace guardian {
inline constexpr float kNoHitYet = 1.f;     // a guardian's phase before its first hit
inline constexpr float kBeatenPhase = 10.f;  // the phase from the fatal hit on (the wizard's too)
inline constexpr int kFlying = 1;            // the wizard's flying word once he has lifted off
// The wizard's frame word while he lifts off: from the first count to the
// last, when he flies.
inline constexpr int kLiftOffStart = 50;
inline constexpr int kLiftOffEnd = 66;
// The guardian bar's scale (the overlay's `wizardBalken`) at or below which
// the fight is won, and around which the wizard is badly hurt; the bar's
// scale itself, not a share of its length.
inline constexpr double kBarBeaten = 0.05;
inline constexpr double kBarHalf = 0.5;
}  // namespace guardian

struct Guardian {
    explicit Guardian(Record& r)
        : state(r.objKind), speed(r.objSpeed), phase(r.objPhase), flying(r.objIndex), cycleFrame(r.objFlag) {}
    float& state;  // enemy::kGuardian
    // Walking (the wizard: flying) speed, its sign the facing; 0 while it
    // takes a hit.
    float& speed;
    // The guardian: 1 + hits taken; 10 from the fatal hit on, then its death
    // pictures' counter. The wizard: its cycle, 0 shooting and any other
    // value resting; 10 from the fatal hit on.
    float& phase;
    int& flying;  // the wizard: 0 standing, 1 flying
    // The wizard: 1 from the build, which marks him; then the frame counter
    // of his cycle, kLiftOffStart to kLiftOffEnd during the lift-off.
    int& cycleFrame;
};

// ---- `mapObjects`: blocks, collectables and terrain objects ------------------------
namespace map_object {
inline constexpr int kStoneBlock = 0;
inline constexpr int kItemBlock = 1;
inline constexpr int kCoin = 2;
inline constexpr int kPineCone = 3;
inline constexpr int kGoldPot = 4;
inline constexpr int kLava = 5;
inline constexpr int kCandle = 6;
inline constexpr int kCollected = 12;  // a coin, cone or pot once taken
inline constexpr int kIce = 15;
}  // namespace map_object

// How far to the right a broken or opened block goes, hidden, for the rest
// of the level.
inline constexpr float kBlockAway = 90000.f;

struct Block {
    explicit Block(Record& r) : kind(r.objKind), picture(r.objPhase), shine(r.objIndex) {}
    float& kind;     // map_object::kStoneBlock or kItemBlock
    float& picture;  // a stone block's picture, 1 to 3; 0 for an item block
    int& shine;      // 1 while its shine plays; turned over once a beat cycle
};

struct Collectable {
    explicit Collectable(Record& r) : kind(r.objKind), sheetRow(r.objPhase), potNumber(r.objIndex) {}
    float& kind;      // map_object::kCoin, kPineCone, kGoldPot, kCollected
    float& sheetRow;  // a coin's row of its sheet, 0 or T, switched by the beat
    int& potNumber;   // a gold pot's number, 1 to 3
};

struct Lava {
    explicit Lava(Record& r) : kind(r.objKind), cycleToggle(r.objIndex), cycleFrame(r.objFlag) {}
    float& kind;       // map_object::kLava
    int& cycleToggle;  // its picture strip plays forward while 1, back while 0
    int& cycleFrame;
};

struct Candle {
    explicit Candle(Record& r) : kind(r.objKind), phase(r.objPhase) {}
    float& kind;   // map_object::kCandle
    float& phase;  // 1
};

struct Ice {
    explicit Ice(Record& r) : kind(r.objKind) {}
    float& kind;  // map_object::kIce
};

// ---- `decorations` ----------------------------------------------------------------
inline constexpr int kDecorationKind = 5;

struct Decoration {
    explicit Decoration(Record& r) : kind(r.objKind) {}
    float& kind;  // kDecorationKind
};

// ---- `portals` --------------------------------------------------------------------
namespace portal {
inline constexpr int kBlue = 0;
inline constexpr int kRed = 1;
}  // namespace portal

struct Portal {
    explicit Portal(Record& r) : pair(r.objPhase), colour(r.objIndex) {}
    float& pair;  // the two portals of a pair share it: 1 or 2
    int& colour;  // portal::
};

// ---- `projectiles`: thrown pine cones and enemy bullets ---------------------------
namespace projectile {
inline constexpr int kConeKind = 1;  // the kind word of a thrown cone
inline constexpr int kFlying = 1;    // only flying projectiles move
inline constexpr int kCone = 0;      // owners
inline constexpr int kBullet = 1;
}  // namespace projectile

struct Projectile {
    explicit Projectile(Record& r)
        : kind(r.objKind),
          speed(r.objSpeed),
          flight(r.objPhase),
          owner(r.objIndex),
          velX(r.objVelX),
          velY(r.objVelY) {}
    float& kind;    // a cone: projectile::kConeKind
    float& speed;   // a cone's move per frame, +-7u, its sign the direction
    float& flight;  // projectile::kFlying
    int& owner;     // projectile::kCone or kBullet: nothing else tells them apart
    float& velX;    // a bullet's move per frame
    float& velY;
};

// ---- `debris`: pieces of broken blocks ----------------------------------------------
// Every sprite in `debris` carries this tag; its removal takes it out of the array.
inline constexpr int kDebrisTag = 100;

struct Debris {
    explicit Debris(Record& r) : wet(r.objKind), velX(r.objVelX), velY(r.objVelY) {}
    float& wet;  // 1 until the piece first reaches water, then 2
    float& velX;
    float& velY;
};

// ---- sheet effects: dust puffs and bursts played from a sheet, on the map -----------
namespace sheet_effect {
inline constexpr int kLongRun = 1;
inline constexpr int kShortRun = 2;
inline constexpr int kLongRunStart = 25;  // first steps
inline constexpr int kShortRunStart = 1;
}  // namespace sheet_effect

struct SheetEffect {
    explicit SheetEffect(Record& r) : run(r.objKind), step(r.objPhase) {}
    float& run;   // sheet_effect::kLongRun or kShortRun
    float& step;  // the step counter; 0 never steps
};

// ---- single sprites -------------------------------------------------------------------
// The checkpoint flag's kind word.
inline constexpr int kCheckpointFlagKind = 3;

// The guardian's gem: its sparkle's own cycle.
struct Gem {
    explicit Gem(Record& r) : hold(r.objIndex), cycleFrame(r.objFlag) {}
    int& hold;  // 1 while the sparkle holds its first picture
    int& cycleFrame;
};

}  // namespace level::obj
