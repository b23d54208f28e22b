// The segment painters. Columns are counted from the entry post P; E is the
// exit post; g the row of the ground's top under the player at P.
#include <algorithm>
#include <cmath>
#include <string>

#include "design_parts.h"

namespace design {
namespace {

// ---- what a route does between two posts --------------------------------------------------------
const Hop& tapHop(const LevelStyle& s) { return s.underwater ? kTapStroke : kTapHop; }
const Hop& longHop(const LevelStyle& s) { return s.underwater ? kLongStroke : kLongHop; }
float runSpeed(const LevelStyle& s) { return s.underwater ? kSwimSpeed : kRunSpeed; }

// Hop off the post and run on to a post `tiles` further right.
void hopAndRun(Build& b, const Hop& h, float tiles) {
    b.route.hop(h);
    b.route.wait(h.landsAfter + runTicks(tiles - h.reach, runSpeed(b.style)));
    b.route.steerLift();
    b.route.wait(kSettle);
}

// Records a segment from its entry to `exit` with the ticks it took.
struct Recorder {
    Build& b;
    SegmentAsk ask;
    Cursor at;
    int first;
    std::string detail;
    unsigned needs = segmentInfo(ask.kind).needs;
    Recorder(Build& build, const SegmentAsk& a, Cursor c) : b(build), ask(a), at(c), first(build.route.now()) {}
    Cursor done(Cursor exit) {
        b.placed.push_back({ask.kind, needs, detail, at.stand(), exit.stand(), first, b.route.now() - 1});
        return exit;
    }
};

// ---- decorations and collectables along a run ----------------------------------------------------------------
const int kDecorations[] = {tile::kGrass1,    tile::kGrass2, tile::kGrass3, tile::kMushroom1,      tile::kMushroom2,
                            tile::kMushroom3, tile::kBush1,  tile::kBush2,  tile::kDecorationStack};

// Coins in the row above the walking row, cones and decorations in the
// walking row (the "Info" layer holds one marker a cell); over a long run
// stone blocks, out of reach of the hops at its ends.
void dressRun(Build& b, int from, int to, int g, bool cones) {
    Canvas& c = b.canvas;
    for (int col = from; col <= to; ++col) c.info(col, g - 2, tile::kCoin);
    if (to - from >= 6)
        for (int col = from + 2; col <= from + 4; ++col) c.items(col, g - 4, tile::kStoneBlock);
    int col = from;
    if (cones) {
        c.info(col, g - 1, tile::kPineCone);
        c.info(col + 2, g - 1, tile::kPineCone);
        c.info(col + 4, g - 1, tile::kPineCone);
        col += 6;
    }
    for (; col <= to; col += 3 + b.rnd.next(3)) {
        if (b.style.candles && b.rnd.chance(40)) {
            c.info(col, g - 1, tile::kCandle);
            continue;
        }
        const int deco = kDecorations[b.rnd.next(9)];
        if (deco == tile::kDecorationStack && b.style.underwater) continue;  // it makes nothing there
        c.info(col, g - 1, deco);
    }
}

// ---- the painters ---------------------------------------------------------------------------------------
Cursor run(Build& b, Cursor at, const SegmentAsk& ask) {
    Recorder rec(b, ask, at);
    const int P = at.post, g = at.ground, E = P + segmentWidth(b.style, ask);
    b.canvas.ground(P + 1, E, g);
    b.canvas.post(E, g);
    dressRun(b, P + 4, E - 3, g, ask.cones);
    if (ask.cones) rec.detail = "with cones";
    hopAndRun(b, tapHop(b.style), float(E - P));
    return rec.done({E, g});
}

Cursor checkpoint(Build& b, Cursor at, const SegmentAsk& ask) {
    Recorder rec(b, ask, at);
    const int P = at.post, g = at.ground, E = P + segmentWidth(b.style, ask);
    b.canvas.ground(P + 1, E, g);
    b.canvas.post(E, g);
    b.canvas.info(P + 5, g - 1, tile::kCheckpoint);
    b.canvas.row(P + 3, P + 8, g - 2, tile::kCoin);
    if (b.style.candles) {
        b.canvas.info(P + 3, g - 1, tile::kCandle);
        b.canvas.info(P + 7, g - 1, tile::kCandle);
    }
    hopAndRun(b, tapHop(b.style), float(E - P));
    return rec.done({E, g});
}

// A pit right after the post: bottomless, with lava drawn at its bottom in
// the hotter worlds. Three tiles a long hop clears, five a double hop.
Cursor gap(Build& b, Cursor at, const SegmentAsk& ask) {
    Recorder rec(b, ask, at);
    const int P = at.post, g = at.ground, E = P + segmentWidth(b.style, ask);
    const int w = ask.size;
    b.canvas.ground(P + 1, E, g);
    for (int c = P + 1; c <= P + w; ++c)
        for (int r = 0; r < b.canvas.height(); ++r) b.canvas.items(c, r, 0);
    const bool lava = !b.style.underwater && b.style.mapWorld >= 3;
    if (lava)
        for (int c = P + 1; c <= P + w; ++c)
            for (int r = kBottomRow - 1; r <= kBottomRow; ++r) b.canvas.water(c, r, tile::kLava);
    b.canvas.post(E, g);
    b.canvas.row(P + 1, P + w, g - 4, tile::kCoin);
    b.canvas.row(P + w + 3, E - 2, g - 2, tile::kCoin);
    const Hop& h = b.style.underwater ? kLongStroke : w <= 3 ? kLongHop : kDoubleHop;
    rec.detail = std::to_string(w) + (lava ? " over lava" : "");
    hopAndRun(b, h, float(E - P));
    return rec.done({E, g});
}

// A long stroke comes down on the third spike: under water a second stroke
// at the top of the first carries him over.
constexpr Hop kSpikeStrokes{30, 45, 20, 95, 6.f};

Cursor spikes(Build& b, Cursor at, const SegmentAsk& ask) {
    Recorder rec(b, ask, at);
    const int P = at.post, g = at.ground, E = P + segmentWidth(b.style, ask);
    const int w = ask.size;
    b.canvas.ground(P + 1, E, g);
    // Hazards of the "Items" layer on dry levels, of the water layer under water.
    for (int i = 0; i < w; ++i) {
        if (b.style.underwater || b.style.mapWorld >= 6)
            b.canvas.water(P + 2 + i, g - 1, kWaterSpikes);
        else
            b.canvas.items(P + 2 + i, g - 1, i % 2 ? kSpikes2 : kSpikes);
    }
    b.canvas.post(E, g);
    b.canvas.row(P + 2, P + 1 + w, g - 4, tile::kCoin);
    rec.detail = std::to_string(w);
    hopAndRun(b, b.style.underwater ? kSpikeStrokes : longHop(b.style), float(E - P));
    return rec.done({E, g});
}

// Steps three tiles wide and one high; the post is the first riser and each
// riser stops the player for the next hop.
constexpr int kStepWidth = 3;
constexpr int kStairPeriod = 44;  // ticks from one step's hop to the next

Cursor stairsUp(Build& b, Cursor at, const SegmentAsk& ask) {
    Recorder rec(b, ask, at);
    const int P = at.post, g = at.ground, n = ask.size, E = P + segmentWidth(b.style, ask);
    for (int k = 0; k < n; ++k) {
        const int from = P + kStepWidth * k;
        b.canvas.ground(from, from + kStepWidth - 1, g - 1 - k);
        for (int c = from; c < from + kStepWidth; ++c)
            for (int r = g - 1 - k; r < g; ++r) b.canvas.items(c, r, kStep);
        b.canvas.info(from + 1, g - 3 - k, tile::kCoin);
    }
    const int top = g - n;
    b.canvas.ground(P + kStepWidth * n, E, top);
    b.canvas.post(E, top);
    rec.detail = std::to_string(n);
    const Hop& h = tapHop(b.style);
    const int period = b.style.underwater ? kStairPeriod + 20 : kStairPeriod;
    b.route.steerRight();
    for (int k = 0; k < n; ++k) b.route.jump(period * k, h.hold);
    b.route.wait(period * (n - 1) + h.landsAfter + runTicks(float(E - (P + kStepWidth * (n - 1))) - h.reach,
                                                             runSpeed(b.style)));
    b.route.steerLift();
    b.route.wait(kSettle);
    return rec.done({E, top});
}

Cursor stairsDown(Build& b, Cursor at, const SegmentAsk& ask) {
    Recorder rec(b, ask, at);
    const int P = at.post, g = at.ground, n = ask.size, E = P + segmentWidth(b.style, ask);
    b.canvas.ground(P + 1, P + 1, g);
    for (int k = 0; k < n; ++k) {
        const int from = P + 2 + kStepWidth * k;
        b.canvas.ground(from, from + kStepWidth - 1, g + 1 + k);
        b.canvas.info(from + 1, g - 1 + k, tile::kCoin);
    }
    const int bottom = g + n;
    b.canvas.ground(P + 2 + kStepWidth * n, E, bottom);
    b.canvas.post(E, bottom);
    rec.detail = std::to_string(n);
    hopAndRun(b, tapHop(b.style), float(E - P));
    return rec.done({E, bottom});
}

// Ramps: steep ones rise a tile per column, gentle ones a tile per two;
// every slope tile has its filler below it and earth below that.
struct RampPiece {
    int slope, filler;
};
const RampPiece kSteepUp[] = {{tile::kSteepUpRight, tile::kSteepUpRightFiller}};
const RampPiece kGentleUp[] = {{tile::kGentleUpRightLow, tile::kGentleUpRightLowFiller},
                               {tile::kGentleUpRightHigh, tile::kGentleUpRightHighFiller}};
const RampPiece kSteepDown[] = {{tile::kSteepUpLeft, tile::kSteepUpLeftFiller}};
const RampPiece kGentleDown[] = {{tile::kGentleUpLeftHigh, tile::kGentleUpLeftHighFiller},
                                 {tile::kGentleUpLeftLow, tile::kGentleUpLeftLowFiller}};
constexpr int kRampStart = 4;  // the ramp's first column after the post

void rampColumn(Canvas& c, int col, int slopeRow, const RampPiece& piece) {
    for (int r = 0; r < c.height(); ++r) c.items(col, r, 0);
    c.items(col, slopeRow, piece.slope);
    c.items(col, slopeRow + 1, piece.filler);
    for (int r = slopeRow + 2; r < c.height(); ++r) c.items(col, r, kEarth);
}

Cursor slopeUp(Build& b, Cursor at, const SegmentAsk& ask) {
    Recorder rec(b, ask, at);
    const int P = at.post, g = at.ground, n = ask.size, E = P + segmentWidth(b.style, ask);
    const int per = ask.steep ? 1 : 2, len = n * per;
    b.canvas.ground(P + 1, P + kRampStart - 1, g);
    for (int i = 0; i < len; ++i) {
        const RampPiece& piece = ask.steep ? kSteepUp[0] : kGentleUp[i % 2];
        rampColumn(b.canvas, P + kRampStart + i, g - 1 - i / per, piece);
        b.canvas.info(P + kRampStart + i, g - 3 - i / per, tile::kCoin);
    }
    const int top = g - n;
    b.canvas.ground(P + kRampStart + len, E, top);
    b.canvas.post(E, top);
    rec.detail = std::to_string(n) + (ask.steep ? " steep" : " gentle");
    b.route.hop(tapHop(b.style));
    const float uphill = b.style.underwater ? kSwimSpeed : ask.steep ? kSteepUphillSpeed : kGentleUphillSpeed;
    b.route.wait(tapHop(b.style).landsAfter + runTicks(float(len), uphill) +
                 runTicks(float(E - P - len) - tapHop(b.style).reach, runSpeed(b.style)));
    b.route.steerLift();
    b.route.wait(kSettle);
    return rec.done({E, top});
}

Cursor slopeDown(Build& b, Cursor at, const SegmentAsk& ask) {
    Recorder rec(b, ask, at);
    const int P = at.post, g = at.ground, n = ask.size, E = P + segmentWidth(b.style, ask);
    const int per = ask.steep ? 1 : 2, len = n * per;
    b.canvas.ground(P + 1, P + kRampStart - 1, g);
    for (int i = 0; i < len; ++i) {
        const RampPiece& piece = ask.steep ? kSteepDown[0] : kGentleDown[i % 2];
        rampColumn(b.canvas, P + kRampStart + i, g + i / per, piece);
        b.canvas.info(P + kRampStart + i, g - 2 + i / per, tile::kCoin);
    }
    const int bottom = g + n;
    b.canvas.ground(P + kRampStart + len, E, bottom);
    b.canvas.post(E, bottom);
    rec.detail = std::to_string(n) + (ask.steep ? " steep" : " gentle");
    hopAndRun(b, tapHop(b.style), float(E - P));
    return rec.done({E, bottom});
}

// A pool two tiles deep: the hop drops the player in, he swims to the far
// wall and a held stroke lifts him out onto the ground.
constexpr int kPoolDepth = 2;
constexpr int kPoolStart = 2;  // the pool's first column after the post

Cursor pool(Build& b, Cursor at, const SegmentAsk& ask) {
    Recorder rec(b, ask, at);
    const int P = at.post, g = at.ground, w = ask.size, E = P + segmentWidth(b.style, ask);
    b.canvas.ground(P + 1, E, g);
    for (int c = P + kPoolStart; c < P + kPoolStart + w; ++c) {
        b.canvas.ground(c, c, g + kPoolDepth);
        b.canvas.water(c, g, tile::kWaterSurface);
        for (int r = g + 1; r < g + kPoolDepth; ++r) b.canvas.water(c, r, tile::kDeepWater);
    }
    b.canvas.row(P + kPoolStart, P + kPoolStart + w - 1, g - 2, tile::kCoin);
    b.canvas.post(E, g);
    rec.detail = std::to_string(w);
    RouteBuilder& r = b.route;
    r.hop(kTapHop);
    // Swim to the far wall, then stroke out with the steering held.
    const int atWall = kTapHop.landsAfter + runTicks(float(w + kPoolStart) - kTapHop.reach, kSwimSpeed);
    r.jump(atWall, kLongStroke.hold);
    r.wait(atWall + kLongStroke.landsAfter + runTicks(float(E - P - kPoolStart - w), kRunSpeed));
    r.steerLift();
    r.wait(kSettle);
    return rec.done({E, g});
}

Cursor ice(Build& b, Cursor at, const SegmentAsk& ask) {
    Recorder rec(b, ask, at);
    const int P = at.post, g = at.ground, E = P + segmentWidth(b.style, ask);
    b.canvas.ground(P + 1, E, g);
    b.canvas.row(P + 1, E - 4, g, tile::kIce);
    b.canvas.row(P + 3, E - 4, g - 2, tile::kCoin);
    b.canvas.post(E, g);
    const Hop& h = tapHop(b.style);
    b.route.hop(h);
    b.route.wait(h.landsAfter + runTicks(float(E - P) - h.reach, kIceSpeed));
    b.route.steerLift();
    b.route.wait(kSettle + 10);  // the slide on ice is slow to end
    return rec.done({E, g});
}

// A plank shelf over the run, reached with a long hop; the gold pot at its
// far end, then a drop back to the ground.
Cursor potShelf(Build& b, Cursor at, const SegmentAsk& ask) {
    Recorder rec(b, ask, at);
    const int P = at.post, g = at.ground, E = P + segmentWidth(b.style, ask);
    const int shelf = b.style.underwater ? g - 2 : g - 3;
    b.canvas.ground(P + 1, E, g);
    for (int c = P + 2; c <= P + 8; ++c) b.canvas.items(c, shelf, tile::kPlank);
    b.canvas.row(P + 3, P + 6, shelf - 1, tile::kCoin);
    b.canvas.info(P + 7, shelf - 1, tile::kGoldPot);
    b.canvas.post(E, g);
    hopAndRun(b, longHop(b.style), float(E - P) + 1.f);
    return rec.done({E, g});
}

// A shaft between a wall that slides on its right side and one that slides
// on its left, wall-jumped up to a ledge with the pot; the ledge ends in a
// drop back to the ground. The jumps are those of the scripted run's shaft.
struct ShaftJump {
    int at, hold;
};
const ShaftJump kShaftJumps[] = {{0, 8}, {18, 6}, {36, 6}, {54, 6}, {72, 28}};
constexpr int kShaftLeft = 4, kShaftRight = 7;  // wall columns after the post
constexpr int kShaftClimb = 12;                 // the ledge lies this many rows above the ground
constexpr int kShaftSettles = 80;               // ticks from the last wall jump to standing on the ledge

Cursor potClimb(Build& b, Cursor at, const SegmentAsk& ask) {
    Recorder rec(b, ask, at);
    const int P = at.post, g = at.ground, E = P + segmentWidth(b.style, ask);
    const int ledge = g - kShaftClimb;
    b.canvas.ground(P + 1, E, g);
    for (int r = g - 13; r <= g - 3; ++r) b.canvas.items(P + kShaftLeft, r, kLeftSlideWall);
    for (int r = g - 11; r <= g - 1; ++r) b.canvas.items(P + kShaftRight, r, kRightSlideWall);
    for (int c = P + kShaftRight + 1; c <= P + 16; ++c) b.canvas.items(c, ledge, kStep);
    b.canvas.row(P + 9, P + 14, ledge - 1, tile::kCoin, 2);
    b.canvas.info(P + 12, ledge - 1, tile::kGoldPot);
    b.canvas.post(E, g);
    RouteBuilder& r = b.route;
    r.hop(kTapHop);
    // Into the shaft and against its right wall, then up from side to side.
    const int atWall = kTapHop.landsAfter + runTicks(float(kShaftRight) - kTapHop.reach, kRunSpeed);
    for (const ShaftJump& j : kShaftJumps) r.jump(atWall + j.at, j.hold);
    // A wall jump turns the run into a slide away from the wall, so a new
    // steering touch on the ledge; along it, over its end and down to the post.
    r.wait(atWall + kShaftJumps[4].at + kShaftSettles);
    r.steerLift();
    r.steerRight(2);
    r.wait(runTicks(float(E - P - kShaftRight), kRunSpeed) + 40);
    r.steerLift();
    r.wait(kSettle);
    return rec.done({E, g});
}

// The block hangs over the post's left neighbour, where the player stands:
// a jump straight up strikes it. The power-up falls somewhere near; a walk
// back and forth picks it up. Nothing else hangs near, for the power-up to
// settle on, and nothing over the post, so the hop over it is free.
constexpr int kItemPost = 10;  // the post under the block, after the entry post

Cursor itemBlock(Build& b, Cursor at, const SegmentAsk& ask) {
    Recorder rec(b, ask, at);
    const int P = at.post, g = at.ground, E = P + segmentWidth(b.style, ask);
    const int I = P + kItemPost;
    b.canvas.ground(P + 1, E, g);
    b.canvas.post(I, g);
    b.canvas.items(I - 1, g - 4, tile::kItemBlock);
    b.canvas.info(I - 1, g - 5, ask.variant);
    b.canvas.post(E, g);
    b.canvas.row(P + 3, P + 6, g - 2, tile::kCoin);
    rec.detail = std::to_string(ask.variant);
    RouteBuilder& r = b.route;
    const float speed = runSpeed(b.style);
    hopAndRun(b, tapHop(b.style), float(kItemPost));
    r.jump(0, tapHop(b.style).hold);
    const int sweep = b.style.underwater ? 75 : 45;
    r.wait(100);
    r.steerLeft();
    r.wait(sweep);
    r.steerLift();
    r.wait(20);
    r.steerRight();
    r.wait(runTicks(float(sweep) * speed / 27.f + 1.f, speed) + 10);
    r.steerLift();
    r.wait(kSettle);
    hopAndRun(b, tapHop(b.style), float(E - I));
    return rec.done({E, g});
}

// A walker between two posts three tiles apart, where the hop comes down.
// Stomped, the bounce carries the player over the second post; if not, a
// second hop does.
Cursor stompPen(Build& b, Cursor at, const SegmentAsk& ask) {
    Recorder rec(b, ask, at);
    const int P = at.post, g = at.ground, E = P + segmentWidth(b.style, ask);
    b.canvas.ground(P + 1, E, g);
    b.canvas.post(P + 3, g);
    b.canvas.info(P + 2, g - 1, ask.variant);
    b.canvas.row(P + 6, E - 3, g - 2, tile::kCoin);
    b.canvas.post(E, g);
    rec.detail = std::to_string(ask.variant);
    const Hop& h = tapHop(b.style);
    RouteBuilder& r = b.route;
    r.hop(h);
    const int again = b.style.underwater ? 60 : 45;
    r.jump(again, h.hold);
    r.wait(again + h.landsAfter + runTicks(float(E - P - 3) - h.reach, runSpeed(b.style)));
    r.steerLift();
    r.wait(kSettle);
    return rec.done({E, g});
}

// The ground drops a tile a column after the post, short of where the hop
// comes down, so he lands below the step whatever speed he brings; he comes
// back against the step, turns round and throws cones at the walker coming from
// the right (placed out of view until he jumps off the post).
constexpr int kShotEnemy = 14;  // columns after the post
// Ticks of the turn: the slide after the drop, the walk back against the
// step, between the two cones, and watching them fly.
constexpr int kShotSlide = 25, kShotBack = 30, kShotAgain = 20, kShotWatch = 80;

Cursor coneShot(Build& b, Cursor at, const SegmentAsk& ask) {
    Recorder rec(b, ask, at);
    const int P = at.post, g = at.ground, E = P + segmentWidth(b.style, ask);
    const int low = g + 1;
    b.canvas.ground(P + 1, P + 1, g);
    b.canvas.ground(P + 2, E, low);
    b.canvas.info(P + kShotEnemy, low - 1, ask.variant);
    b.canvas.row(P + 6, P + 12, low - 2, tile::kCoin);
    b.canvas.post(E, low);
    rec.detail = std::to_string(ask.variant);
    const bool snail = ask.variant == tile::kRedSnail || ask.variant == tile::kBlueSnail;
    const int slow = b.style.underwater ? 2 : 1;  // everything takes twice as long swimming
    // Swimming, a tapped stroke only reaches the post's top: a long one
    // clears the step.
    const Hop& h = b.style.underwater ? kLongStroke : kTapHop;
    RouteBuilder& r = b.route;
    r.hop(h);
    r.wait(h.landsAfter);
    r.steerLift();
    r.steerLeft(kShotSlide * slow);
    r.steerLift(kShotSlide * slow + kShotBack * slow);
    r.wait(kShotSlide * slow + kShotBack * slow + 4);
    // A touch to the right turns him round; then the cones.
    r.steerRight();
    r.steerLift(1);
    r.throwCone(7);
    if (snail) r.throwCone(7 + kShotAgain * slow);  // the second cone ends the shell
    r.wait(7 + kShotWatch * slow);
    r.steerRight();
    r.wait(runTicks(float(E - P - 3), runSpeed(b.style)) + 20);
    r.steerLift();
    r.wait(kSettle);
    return rec.done({E, low});
}

// A flyer over the run, too high to touch a player who runs and does not
// jump: a wasp flying in from the right, a bird swinging to and fro, a
// bumblebee going up and down; fish and jellyfish under water.
Cursor flyOver(Build& b, Cursor at, const SegmentAsk& ask) {
    Recorder rec(b, ask, at);
    const int P = at.post, g = at.ground, E = P + segmentWidth(b.style, ask);
    b.canvas.ground(P + 1, E, g);
    struct Place {
        int code, col, above;
    };
    const Place places[] = {
        {tile::kWasp, 13, 4}, {tile::kBird, 11, 3}, {tile::kBumblebee, 8, 5},
        {tile::kFish, 11, 3}, {tile::kJellyfish, 8, 5},
    };
    for (const Place& p : places)
        if (p.code == ask.variant) b.canvas.info(P + p.col, g - p.above, p.code);
    b.canvas.row(P + 5, E - 3, g - 1, tile::kCoin, 2);
    b.canvas.post(E, g);
    rec.detail = std::to_string(ask.variant);
    hopAndRun(b, tapHop(b.style), float(E - P));
    return rec.done({E, g});
}

Cursor pincher(Build& b, Cursor at, const SegmentAsk& ask) {
    Recorder rec(b, ask, at);
    const int P = at.post, g = at.ground, E = P + segmentWidth(b.style, ask);
    b.canvas.ground(P + 1, E, g);
    b.canvas.info(P + 2, g - 1, tile::kPincher);
    b.canvas.row(P + 1, P + 4, g - 5, tile::kCoin);
    b.canvas.post(E, g);
    hopAndRun(b, longHop(b.style), float(E - P));
    return rec.done({E, g});
}

// A sniper on a ledge over the run: it shoots 80 ticks after it first sees
// the player to its left, and the player, at full speed, is past it sooner.
Cursor sniper(Build& b, Cursor at, const SegmentAsk& ask) {
    Recorder rec(b, ask, at);
    const int P = at.post, g = at.ground, E = P + segmentWidth(b.style, ask);
    b.canvas.ground(P + 1, E, g);
    for (int c = P + 15; c <= P + 17; ++c) b.canvas.items(c, g - 4, kBrick);
    b.canvas.info(P + 15, g - 5, tile::kSniper);
    b.canvas.row(P + 5, P + 12, g - 2, tile::kCoin);
    b.canvas.post(E, g);
    hopAndRun(b, tapHop(b.style), float(E - P));
    return rec.done({E, g});
}

// The fireball's cycle from the tick it comes into view: it leaps from
// kLeapFrom to kLeapTo and repeats every kFireCycle ticks.
constexpr int kLeapFrom = 11, kLeapTo = 170, kFireCycle = 330;
constexpr int kFireballCol = 2;           // in the pit's middle, after the post
constexpr float kFireballPicture = 27.f;  // pixels wide
constexpr int kFireMargin = 30;
constexpr int kLongHopPasses = 40;  // ticks the long hop needs to pass the pit

Cursor fireball(Build& b, Cursor at, const SegmentAsk& ask) {
    Recorder rec(b, ask, at);
    const int P = at.post, g = at.ground, E = P + segmentWidth(b.style, ask);
    b.canvas.ground(P + 1, E, g);
    for (int c = P + 1; c <= P + 3; ++c) {
        for (int r = 0; r < b.canvas.height(); ++r) b.canvas.items(c, r, 0);
        for (int r = std::max(g, kBottomRow - 1); r <= kBottomRow; ++r) b.canvas.water(c, r, tile::kLava);
    }
    b.canvas.info(P + kFireballCol, kBottomRow - 1, tile::kFireball);
    b.canvas.row(P + 1, P + 3, g - 5, tile::kCoin);
    b.canvas.post(E, g);
    // Hop while the fireball sits in the lava.
    const int seen = b.comesIntoView;
    int hopAt = b.route.now();
    for (int cycle = 0;; ++cycle) {
        const int safeFrom = seen + kLeapTo + kFireMargin + cycle * kFireCycle;
        const int safeTo = seen + kLeapFrom + (cycle + 1) * kFireCycle - kFireMargin - kLongHopPasses;
        if (hopAt <= safeTo) {
            hopAt = std::max(hopAt, safeFrom);
            break;
        }
    }
    rec.detail = "waits " + std::to_string(hopAt - b.route.now());
    b.route.wait(hopAt - b.route.now());
    hopAndRun(b, kLongHop, float(E - P));
    return rec.done({E, g});
}

// ---- platforms ------------------------------------------------------------------------------------------
struct PlatformShape {
    int code;
    int col;       // marker column after the post
    float dx, dy;  // its move per tick in the first half of its path, in pixels
};
const PlatformShape kPlatforms[] = {
    {tile::kPlatformAcross, 4, 1.f, 0.f},   {tile::kPlatformUpDown, 5, 0.f, 1.f},
    {tile::kPlatformSinking, 5, 0.f, 0.f},  {tile::kPlatformUpRight, 3, 1.f, 1.f},
    {tile::kPlatformBreaking, 5, 0.f, 0.f}, {tile::kPlatformUpLeft, 8, -1.f, 1.f},
};
constexpr int kPlatformPit = 9;       // pit columns after the post: too wide for a double hop
constexpr float kPlatformPicture = 88.f;  // pixels wide
constexpr int kPlatformHalf = 107;    // ticks of each half of a moving platform's path
constexpr float kDeckHalf = 46.7f;    // how far off its middle the player can stand on it
constexpr int kPlatformSlack = 12;    // ticks the planner allows either way
// Steering lifts just before the landing, so the player slides to a stop on
// the deck, and a long hop from there carries him to the far side.
constexpr int kLiftBeforeDeck = 2, kLeaveDeck = 12;

// Its offset from the start after `ticks` in view.
float pathOffset(int ticks) {
    const int n = ticks % (2 * kPlatformHalf);
    return float(n <= kPlatformHalf ? n : 2 * kPlatformHalf - n);
}

// The tick of the long hop on which the player comes down on the platform
// (0: he misses it), for a hop started `startInView` ticks after it came
// into view. Pixels above the ground's top; the platform's deck is 13
// pixels above its middle, which starts half a tile below the ground's top.
int landsOn(const PlatformShape& p, float fromPost, int startInView) {
    for (int t = 36; t <= kLongHopPathTicks; ++t) {
        const float d = pathOffset(startInView + t);
        const float px = (fromPost + kLongHopPath[t].x) * 27.f, py = kLongHopPath[t].y + 2.f;
        const float plx = (float(p.col) + 0.5f) * 27.f + p.dx * d, ply = -13.5f + p.dy * d;
        if (std::fabs(px - plx) <= kDeckHalf && py >= ply + 5.f && py <= ply + 25.f) return t;
    }
    return 0;
}

Cursor platform(Build& b, Cursor at, const SegmentAsk& ask) {
    Recorder rec(b, ask, at);
    const int P = at.post, g = at.ground, E = P + segmentWidth(b.style, ask);
    const PlatformShape* shape = &kPlatforms[0];
    for (const PlatformShape& p : kPlatforms)
        if (p.code == ask.variant) shape = &p;
    b.canvas.ground(P + 1, E, g);
    for (int c = P + 1; c <= P + kPlatformPit; ++c)
        for (int r = 0; r < b.canvas.height(); ++r) b.canvas.items(c, r, 0);
    b.canvas.info(P + shape->col, g, shape->code);
    b.canvas.row(P + 3, P + 8, g - 4, tile::kCoin);
    b.canvas.post(E, g);
    // A moving platform is met where the hop comes down: the earliest start
    // that lands whatever the planner's error.
    RouteBuilder& r = b.route;
    const float fromPost = -kPressedOffset;
    int wait = 0, lands = 0;
    for (; wait < 2 * 2 * kPlatformHalf; ++wait) {
        const int inView = r.now() + wait - b.comesIntoView;
        bool all = true;
        for (int e = -kPlatformSlack; e <= kPlatformSlack && all; e += 4)
            all = landsOn(*shape, fromPost, inView + e) != 0;
        if (all) {
            lands = landsOn(*shape, fromPost, inView);
            break;
        }
    }
    rec.detail = std::to_string(shape->code) + " waits " + std::to_string(wait);
    if (!isTimed(ask)) rec.needs &= ~kNeedsCulling;  // it stands where the map puts it
    r.wait(wait);
    r.hop(kLongHop);
    // Onto the deck without running off it, whenever he comes down (a
    // power-up may make the hop longer), then a long hop from standing.
    r.steerLift(lands - kLiftBeforeDeck);
    r.wait(lands + kLeaveDeck);
    r.hop(kLongHop);
    r.wait(kLongHop.landsAfter + runTicks(float(E - P - kPlatformPit) - 1.f, kRunSpeed));
    r.steerLift();
    r.wait(kSettle);
    return rec.done({E, g});
}

// A wall no jump clears, passed through a portal on each side of it.
Cursor portal(Build& b, Cursor at, const SegmentAsk& ask) {
    Recorder rec(b, ask, at);
    const int P = at.post, g = at.ground, E = P + segmentWidth(b.style, ask);
    const bool second = ask.variant == 2;
    b.canvas.ground(P + 1, E, g);
    b.canvas.info(P + 3, g - 1, second ? tile::kRedPortal2 : tile::kRedPortal1);
    for (int c = P + 6; c <= P + 7; ++c)
        for (int r = 1; r < g; ++r) b.canvas.items(c, r, kEarth);
    b.canvas.info(P + 10, g - 1, second ? tile::kBluePortal2 : tile::kBluePortal1);
    b.canvas.row(P + 10, P + 12, g - 2, tile::kCoin);
    b.canvas.post(E, g);
    rec.detail = second ? "pair 2" : "pair 1";
    hopAndRun(b, tapHop(b.style), float(E - P) - 6.f);
    return rec.done({E, g});
}

// Held short of the second-jump limit, so the tap that grabs the ring is free.
constexpr Hop kRopeHop{25, 0, 0, 0, 0.f};

// A pit too wide for any jump with a rope ring over its middle: a long hop
// towards it, the hook at the top of the hop, a swing and a let-go.
Cursor rope(Build& b, Cursor at, const SegmentAsk& ask) {
    Recorder rec(b, ask, at);
    const int P = at.post, g = at.ground, E = P + segmentWidth(b.style, ask);
    b.canvas.ground(P + 1, E, g);
    for (int c = P + 1; c <= P + 10; ++c)
        for (int r = 0; r < b.canvas.height(); ++r) b.canvas.items(c, r, 0);
    b.canvas.items(P + 6, g - 6, tile::kRopeRing);
    b.canvas.row(P + 4, P + 8, g - 3, tile::kCoin);
    b.canvas.post(E, g);
    RouteBuilder& r = b.route;
    r.hop(kRopeHop);
    r.jump(34, 2);   // the hook
    r.jump(100, 2);  // let go
    r.wait(100 + 60 + runTicks(float(E - P - 10), kRunSpeed));
    r.steerLift();
    r.wait(kSettle);
    return rec.done({E, g});
}

}  // namespace

float runSpeedFor(const LevelStyle& style) { return runSpeed(style); }

bool isTimed(const SegmentAsk& a) {
    if (a.kind == Segment::Fireball) return true;
    return a.kind == Segment::Platform && a.variant != tile::kPlatformSinking && a.variant != tile::kPlatformBreaking;
}

TimedObject timedObjectOf(const SegmentAsk& a) {
    const float window = float(kRouteWindowWidth) - kRunningScreenX;
    if (a.kind == Segment::Fireball) return {kFireballCol + 0.5f, window + kFireballPicture / 2.f};
    for (const PlatformShape& p : kPlatforms)
        if (p.code == a.variant) return {float(p.col) + 0.5f, window + kPlatformPicture / 2.f};
    return {0.f, window};
}

int segmentWidth(const LevelStyle& s, const SegmentAsk& ask) {
    switch (ask.kind) {
        case Segment::Run: return ask.size;
        case Segment::Checkpoint: return 11;
        case Segment::Gap: return s.underwater ? 9 : ask.size <= 3 ? 11 : 13;
        case Segment::Spikes: return 11;
        case Segment::StairsUp: return kStepWidth * ask.size + 4;
        case Segment::StairsDown: return kStepWidth * ask.size + 6;
        case Segment::SlopeUp:
        case Segment::SlopeDown: return kRampStart + ask.size * (ask.steep ? 1 : 2) + 5;
        case Segment::Pool: return kPoolStart + ask.size + 5;
        case Segment::Ice: return ask.size;
        case Segment::PotShelf: return 16;
        case Segment::PotClimb: return 26;
        case Segment::ItemBlock: return 15;
        case Segment::StompPen: return 13;
        case Segment::ConeShot: return 20;
        case Segment::FlyOver: return 16;
        case Segment::Pincher: return 10;
        case Segment::Sniper: return 19;
        case Segment::Fireball: return 11;
        case Segment::Platform: return 19;
        case Segment::Portal: return 15;
        case Segment::Rope: return 18;
        default: return 0;
    }
}

int segmentDrop(const SegmentAsk& ask) {
    switch (ask.kind) {
        case Segment::StairsUp:
        case Segment::SlopeUp: return -ask.size;
        case Segment::StairsDown:
        case Segment::SlopeDown: return ask.size;
        case Segment::ConeShot: return 1;
        default: return 0;
    }
}

Cursor paintSegment(Build& b, Cursor at, const SegmentAsk& ask) {
    switch (ask.kind) {
        case Segment::Run: return run(b, at, ask);
        case Segment::Checkpoint: return checkpoint(b, at, ask);
        case Segment::Gap: return gap(b, at, ask);
        case Segment::Spikes: return spikes(b, at, ask);
        case Segment::StairsUp: return stairsUp(b, at, ask);
        case Segment::StairsDown: return stairsDown(b, at, ask);
        case Segment::SlopeUp: return slopeUp(b, at, ask);
        case Segment::SlopeDown: return slopeDown(b, at, ask);
        case Segment::Pool: return pool(b, at, ask);
        case Segment::Ice: return ice(b, at, ask);
        case Segment::PotShelf: return potShelf(b, at, ask);
        case Segment::PotClimb: return potClimb(b, at, ask);
        case Segment::ItemBlock: return itemBlock(b, at, ask);
        case Segment::StompPen: return stompPen(b, at, ask);
        case Segment::ConeShot: return coneShot(b, at, ask);
        case Segment::FlyOver: return flyOver(b, at, ask);
        case Segment::Pincher: return pincher(b, at, ask);
        case Segment::Sniper: return sniper(b, at, ask);
        case Segment::Fireball: return fireball(b, at, ask);
        case Segment::Platform: return platform(b, at, ask);
        case Segment::Portal: return portal(b, at, ask);
        case Segment::Rope: return rope(b, at, ask);
        default: return at;
    }
}

}  // namespace design
