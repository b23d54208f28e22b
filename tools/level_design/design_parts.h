// The inside of the level design: the map painter, the route builder, the
// measured moves the routes are made of, and the segment painters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/tile_classes.h"
#include "level_design.h"

namespace design {

namespace tile = level::tile;

// ---- the terrain tiles the maps are drawn with -------------------------------------------
inline constexpr int kGrassTop = 3;  // the ground's top row
inline constexpr int kEarth = 4;     // below it, and the level's end walls
inline constexpr int kPost = 36;     // the posts a route stops against
inline constexpr int kStep = 19;     // stairs and ledges
inline constexpr int kBrick = 20;    // floating blocks
inline constexpr int kSpikes = 74, kSpikes2 = 75;
inline constexpr int kWaterSpikes = 106;
inline constexpr int kLeftSlideWall = 5, kRightSlideWall = 2;

inline constexpr int kOrdinaryWidth = 300, kOrdinaryHeight = 18;
inline constexpr int kTowerWidth = 48, kTowerHeight = 200;
inline constexpr int kBottomRow = kOrdinaryHeight - 1;

// ---- measured moves ------------------------------------------------------------------------
// How the game moves the player for the few input patterns the routes use,
// measured through the level scene in a 480 x 320 window and checked by the
// route tests. Distances in tiles from where the player stood pressed
// against a post; ticks from the jump touch.
struct Hop {
    int hold;             // ticks the jump finger stays down
    int secondJumpAt;     // a second jump touch (0: none), held as long as the first
    int secondHold;
    int landsAfter;       // ticks until he stands again (on flat ground, or on the post)
    float reach;          // tiles covered by then
};
inline constexpr Hop kTapHop{6, 0, 0, 31, 2.83f};
inline constexpr Hop kLongHop{30, 0, 0, 55, 6.38f};
inline constexpr Hop kDoubleHop{18, 30, 30, 69, 8.46f};
// Under water (swimming) a jump is a swim stroke: a tapped one only lifts
// him onto the post's top, which he walks off.
inline constexpr Hop kTapStroke{6, 0, 0, 23, 1.09f};
inline constexpr Hop kLongStroke{30, 0, 0, 77, 5.09f};

// The tap hop's and the long hop's paths tick by tick: tiles right of where
// the player stood pressed against the post, pixels above where his feet
// were; entry t is after the t-th tick from the jump touch.
struct PathPoint {
    float x, y;
};
inline constexpr PathPoint kTapHopPath[] = {
    {0.f, 0.f},
    {0.00f, 0.0f}, {-0.01f, 7.5f}, {0.00f, 14.5f}, {0.02f, 21.0f}, {0.05f, 27.0f}, {0.09f, 32.5f},
    {0.12f, 37.5f}, {0.16f, 42.0f}, {0.20f, 46.0f}, {0.27f, 49.5f}, {0.35f, 52.5f}, {0.42f, 55.0f},
    {0.49f, 57.0f}, {0.57f, 58.5f}, {0.64f, 59.5f}, {0.75f, 60.0f}, {0.86f, 58.4f}, {0.98f, 56.4f},
    {1.09f, 54.2f}, {1.20f, 51.6f}, {1.35f, 48.6f}, {1.49f, 45.4f}, {1.64f, 41.8f}, {1.79f, 37.9f},
    {1.94f, 33.7f}, {2.09f, 29.1f}, {2.24f, 24.2f}, {2.38f, 19.1f}, {2.53f, 13.5f}, {2.68f, 7.7f},
    {2.83f, 0.0f},
};
inline constexpr PathPoint kLongHopPath[] = {
    {0.f, 0.f},
    {0.00f, 0.0f}, {-0.01f, 7.5f}, {0.00f, 14.5f}, {0.02f, 21.0f}, {0.05f, 27.0f}, {0.09f, 32.5f},
    {0.12f, 37.5f}, {0.16f, 42.0f}, {0.20f, 46.0f}, {0.27f, 49.5f}, {0.35f, 52.5f}, {0.42f, 55.0f},
    {0.49f, 57.5f}, {0.57f, 60.0f}, {0.64f, 62.5f}, {0.75f, 65.0f}, {0.86f, 67.5f}, {0.98f, 70.0f},
    {1.09f, 72.5f}, {1.20f, 75.0f}, {1.35f, 77.5f}, {1.49f, 80.0f}, {1.64f, 82.5f}, {1.79f, 85.0f},
    {1.94f, 87.5f}, {2.09f, 90.0f}, {2.24f, 92.5f}, {2.38f, 95.0f}, {2.53f, 97.5f}, {2.68f, 100.0f},
    {2.83f, 102.0f}, {2.98f, 103.5f}, {3.12f, 104.5f}, {3.27f, 105.0f}, {3.42f, 103.4f}, {3.57f, 101.4f},
    {3.72f, 99.2f}, {3.86f, 96.6f}, {4.01f, 93.6f}, {4.16f, 90.4f}, {4.31f, 86.8f}, {4.46f, 82.9f},
    {4.61f, 78.7f}, {4.75f, 74.1f}, {4.90f, 69.2f}, {5.05f, 64.1f}, {5.20f, 58.5f}, {5.35f, 52.7f},
    {5.49f, 46.5f}, {5.64f, 40.0f}, {5.79f, 33.2f}, {5.94f, 26.0f}, {6.09f, 18.6f}, {6.24f, 10.8f},
    {6.38f, 0.0f},
};
inline constexpr int kTapHopPathTicks = int(sizeof kTapHopPath / sizeof kTapHopPath[0]) - 1;
inline constexpr int kLongHopPathTicks = int(sizeof kLongHopPath / sizeof kLongHopPath[0]) - 1;

// Run speeds in pixels per tick at T = 27: full speed on dry ground (the
// world scrolls by whole pixels), on the uphill side of slopes, swimming.
inline constexpr float kRunSpeed = 3.9f;
inline constexpr float kSteepUphillSpeed = 2.1f;
inline constexpr float kGentleUphillSpeed = 3.1f;
inline constexpr float kSwimSpeed = 1.75f;
inline constexpr float kIceSpeed = 2.4f;  // the slow start on ice, averaged
// Pressed against a post the player stands within a pixel of this far left
// of its left edge.
inline constexpr float kPressedOffset = 0.4f;  // tiles
// Ticks added to every estimated run, and ticks waited after lifting the
// steering finger before the next segment starts.
inline constexpr int kRunMargin = 16;
inline constexpr int kSettle = 8;
// The scroll band: while running the player stays this far from the
// window's left edge, so an object comes into view when its middle is less
// than the window's width plus half its picture's width from there.
inline constexpr float kRunningScreenX = 192.f;

// Ticks to run `tiles` at `pixelsPerTick` from where a hop left him.
int runTicks(float tiles, float pixelsPerTick);

// ---- randomness ----------------------------------------------------------------------------------
struct Random {
    uint32_t state;
    explicit Random(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    int next(int n) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % uint32_t(n));
    }
    bool chance(int percent) { return next(100) < percent; }
};

// ---- the route builder -------------------------------------------------------------------------
class RouteBuilder {
public:
    int now() const { return now_; }
    void wait(int ticks) { now_ += ticks; }
    // Fingers, `dt` ticks from now (the clock does not move).
    void steerRight(int dt = 0) { steer(kSteerRightAt, dt); }
    void steerLeft(int dt = 0) { steer(kSteerLeftAt, dt); }
    void steerLift(int dt = 0);
    void jump(int dt, int hold);  // down at now + dt, up at now + dt + hold
    void throwCone(int dt);
    // A hop from standing: steering right (or not) and the hop's jump touches.
    void hop(const Hop& h, int dt = 0, bool steer = true);

    std::vector<RouteEvent> take();  // sorted by tick, file order within a tick

private:
    void steer(TouchPoint at, int dt);
    void add(RouteEvent e) { events_.push_back(e); }

    int now_ = kRouteStart;
    bool steerDown_ = false;
    TouchPoint steerAt_{};
    int lastJumpUp_ = 0;  // the jump finger is up from this tick
    std::vector<RouteEvent> events_;
};

// ---- the map painter ------------------------------------------------------------------------------
class Canvas {
public:
    Canvas(int width, int height) : map(width, height) {}
    pack::LevelFixture map;

    void items(int col, int row, int tile) { map.set(pack::Layer::Items, col, row, tile); }
    void info(int col, int row, int tile) { map.set(pack::Layer::Info, col, row, tile); }
    void water(int col, int row, int tile) { map.set(pack::Layer::Waterbridge, col, row, tile); }
    // Ground from `fromCol` to `toCol` with its top in row `top`, down to the map's bottom.
    void ground(int fromCol, int toCol, int top);
    void post(int col, int ground) { items(col, ground - 1, kPost); }
    // Info markers along a row, every `step` columns.
    void row(int fromCol, int toCol, int r, int tile, int step = 1);
    int height() const { return map.height(); }
};

// Where a segment starts: the post the player stands pressed against, and the
// row of the ground's top under him (he stands in the row above it).
struct Cursor {
    int post;
    int ground;
    Cell stand() const { return {post - 1, ground - 1}; }
};

// What the level asks of its segments.
struct LevelStyle {
    int level = 1;
    int mapWorld = 1;    // (level - 1) / 8 + 1: how hard
    int world = 1;       // the tile set's world behaviour
    bool underwater = false;
    bool candles = false;
    bool canWallSlide = false, canRope = false;
};

struct Build {
    Canvas& canvas;
    RouteBuilder& route;
    const LevelStyle& style;
    Random& rnd;
    std::vector<PlacedSegment>& placed;
    // The tick at which the object of the next timed segment (a fireball, a
    // moving platform) comes into view; the planner sets it.
    int comesIntoView = 0;
};

// ---- segment painters --------------------------------------------------------------------------------
// Each paints its columns right of `at.post` up to its exit post, writes its
// route, records itself and returns where the next segment starts.
struct SegmentAsk {
    Segment kind = Segment::Run;
    int size = 0;        // run length, gap width, stair count ... (0: the segment's choice)
    int variant = 0;     // the platform kind, the enemy's map code, the power-up's map code ...
    bool steep = false;  // slopes
    bool pot = false;    // a segment that can carry a gold pot carries one
    bool cones = false;  // a run lays pine cones for a following throw
};
Cursor paintSegment(Build& b, Cursor at, const SegmentAsk& ask);
float runSpeedFor(const LevelStyle& style);
// The object of a segment that waits out of view until the player comes
// near (a fireball, a moving platform): where it stands, in tiles right of
// the segment's post, and how far ahead of the running player, in pixels,
// it comes into view.
struct TimedObject {
    float at;
    float comesIntoView;
};
bool isTimed(const SegmentAsk& ask);
TimedObject timedObjectOf(const SegmentAsk& ask);
// The columns a segment takes, its exit post included.
int segmentWidth(const LevelStyle& style, const SegmentAsk& ask);
// Its ground row change (positive: down).
int segmentDrop(const SegmentAsk& ask);

// ---- the ends of a level ------------------------------------------------------------------------------
// The level's left wall, its start marker and the run to the first post.
Cursor paintStart(Build& b, int startCol, int firstPost, int ground);
// The last column the goal's post may stand in for the ground row.
int goalPostLimit(const LevelStyle& style, int ground);
void paintGoal(Build& b, Cursor at);
void paintGuardianGoal(Build& b, Cursor at);
// The tower levels: the walls, floor, climbing planks and walkway; a climb
// from one plank row to another; the walkway to the end (and on level 64
// the wizard's arena).
void paintTowerFrame(Build& b);
void paintTowerClimb(Build& b, int fromRow, int toRow, const std::vector<int>& potRows, int checkpointRow);
void paintTowerTop(Build& b, int level);

}  // namespace design
