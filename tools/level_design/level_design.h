// The 64 level maps of the placeholder pack, designed for scripted play: each
// level is a row of segments (a flat run, a gap, stairs, a pool, a platform
// crossing ...), and each segment comes with its own route, the inputs that
// carry the player through it. The level's route is the segments' routes one
// after another, written in the headless runner's input-script format.
//
// A segment starts and ends with the player standing still, pressed against
// a post: a one-tile block on the ground (or the riser of a step) that stops
// him at the same pixel whatever happened before. A route is therefore a
// fixed list of inputs per segment, and an error in one segment does not
// drift into the next.
//
// Routes are written for a 480 x 320 window (tile size 27, one design point
// per pixel). Their ticks count from the level scene's first frame; the
// first segment waits out the intro card.
#pragma once

#include <string>
#include <vector>

#include "level_fixture.h"

namespace design {

// ---- where the routes touch ---------------------------------------------------------
inline constexpr int kRouteWindowWidth = 480, kRouteWindowHeight = 320;
struct TouchPoint {
    float x, y;  // window pixels, origin bottom-left
};
inline constexpr TouchPoint kSteerRightAt{170.f, 60.f};  // left half, right of the split
inline constexpr TouchPoint kSteerLeftAt{50.f, 60.f};    // left half, left of the split
inline constexpr TouchPoint kJumpAt{360.f, 60.f};        // right half, below the throw corner
inline constexpr TouchPoint kThrowAt{450.f, 200.f};      // the throw corner
enum Finger { kSteerFinger = 1, kJumpFinger = 2, kThrowFinger = 3 };

// The first tick of the first segment: the intro card blocks input for 3 s.
inline constexpr int kRouteStart = 240;

// ---- segments ------------------------------------------------------------------------
// Game parts a segment's route relies on beyond running, jumping, slopes,
// water and walls (which every route uses).
enum Needs : unsigned {
    kNeedsNothing = 0,
    kNeedsCollecting = 1u << 0,  // coins, pots, cones taken (only the score depends on it)
    kNeedsPlatforms = 1u << 1,
    kNeedsPortals = 1u << 2,
    kNeedsEnemies = 1u << 3,     // enemies move, hurt and can be stomped
    kNeedsPowerUps = 1u << 4,    // a struck item block lets its power-up out
    kNeedsCones = 1u << 5,       // thrown cones fly and hit
    kNeedsRope = 1u << 6,
    kNeedsGuardian = 1u << 7,    // the arena, the guardian's fight and its gem
    kNeedsLevelEnd = 1u << 8,    // passing the goal wins the level
    kNeedsCulling = 1u << 9,     // objects wait off screen until they come into view
};

enum class Segment {
    Start,         // from the start marker to the first post
    Run,           // flat ground with coins, cones and decorations
    Gap,           // a pit right after the post, jumped with a long or a double hop
    Spikes,        // hazard tiles on the ground, jumped
    StairsUp,      // steps one tile high, each riser a post of its own
    StairsDown,
    SlopeUp,       // a steep or gentle ramp
    SlopeDown,
    Pool,          // fall into water, swim across, climb out at the far wall
    Ice,           // slippery ground
    Checkpoint,
    PotShelf,      // a gold pot on a plank shelf above the run
    PotClimb,      // a gold pot on a ledge at the top of a wall-jump shaft
    ItemBlock,     // a block with a power-up over the post, struck from below
    StompPen,      // a walker between two posts, landed on by the hop
    ConeShot,      // drop a step, turn against it and throw cones at walkers
    FlyOver,       // a flyer above the run, passed standing
    Pincher,       // a pincher behind the post, cleared by a long hop
    Sniper,        // a sniper on a ledge, passed at full speed before it shoots
    Fireball,      // a lava pit whose fireball is waited out
    Platform,      // a pit crossed on a platform of one of the six kinds
    Portal,        // a wall too high to climb, passed through a pair of portals
    Rope,          // a pit too wide to jump, crossed swinging on the rope
    Goal,          // a ramp up to the plateau and over the level's end
    GuardianGoal,  // the plateau, the hand-over into the arena and the fight
    TowerClimb,    // the tower levels: ledges up the tower's left wall
    TowerTop,      // the last ledge and the tower's end (the wizard's arena on 64)
};

struct SegmentInfo {
    Segment kind;
    const char* name;  // as the route scripts name it
    unsigned needs;    // Needs bits
};
const std::vector<SegmentInfo>& segmentTable();
const SegmentInfo& segmentInfo(Segment kind);

struct Cell {
    int col = 0, row = 0;
    bool operator==(const Cell& o) const { return col == o.col && row == o.row; }
};

// A segment as placed in a level. The player enters standing in `entry` and
// leaves standing in `exit` (the cells of his feet), between `firstTick` and
// `lastTick` of the route.
struct PlacedSegment {
    Segment kind;
    unsigned needs;  // of the segment as placed (a run with coins needs collecting ...)
    std::string detail;  // e.g. the platform's kind or the enemy
    Cell entry, exit;
    int firstTick = 0, lastTick = 0;
};

// One input of a route, in the input script's terms.
struct RouteEvent {
    enum class Kind { Down, Up };
    int tick = 0;
    Kind kind = Kind::Down;
    int finger = 0;
    float x = 0.f, y = 0.f;  // for Down
};

struct LevelPlan {
    int level = 0;
    pack::LevelFixture map{1, 1};
    std::vector<PlacedSegment> segments;
    std::vector<RouteEvent> route;  // sorted by tick
    int routeTicks = 0;             // the route's last tick
};

// The design of a level, 1 to 64; the same on every call.
LevelPlan planLevel(int level);

// The route as an input script, a comment line before each segment's inputs.
std::string routeScript(const LevelPlan& plan);

}  // namespace design
