// The ends of a level: its start, the ramp to the goal's plateau, the
// guardian's arena, and the two tower levels.
#include <algorithm>
#include <string>

#include "design_parts.h"
#include "level/level_tables.h"

namespace design {
namespace {

// The level's end test passes on the plateau: feet above 6.86 tiles at
// column 270.5 (ordinary levels) or 263 (guardian levels).
constexpr int kPlateauTop = 11;
constexpr int kOrdinaryEndColumn = 271, kGuardianEndColumn = 263;
constexpr int kArenaRetryColumn = 253;
constexpr int kLastColumn = kOrdinaryWidth - 2;

// The guardian's arena, where the fight moves the player (column 273.5, 95
// pixels up): a balcony he lands on and throws from, the pen the guardian
// walks in below it, and the cones he stands on.
constexpr int kArenaFrom = 269;
constexpr int kBalconyTo = 276, kBalconyTop = 15;
constexpr int kPenWall = 287;
constexpr int kGuardianCol = 283;
constexpr int kArenaCones[] = {272, 273, 274};
// The fade into the arena, and the fight: a throw every kThrowEvery ticks.
constexpr int kHandOverTicks = 170;
constexpr int kThrows = 40, kThrowEvery = 45;
// After the fight, hops along the pen where the gem may be.
constexpr int kGemHops = 12;

void recordSegment(Build& b, Segment kind, const std::string& detail, Cell entry, Cell exit, int first,
                   unsigned moreNeeds = 0) {
    b.placed.push_back({kind, segmentInfo(kind).needs | moreNeeds, detail, entry, exit, first, b.route.now() - 1});
}

// A steep ramp from `g` up to the plateau's top, then the plateau to `to`.
int rampToPlateau(Build& b, Cursor at, int to) {
    const int P = at.post, g = at.ground, n = g - kPlateauTop;
    b.canvas.ground(P + 1, P + 3, g);
    for (int i = 0; i < n; ++i) {
        Canvas& c = b.canvas;
        const int col = P + 4 + i, slopeRow = g - 1 - i;
        for (int r = 0; r < c.height(); ++r) c.items(col, r, 0);
        c.items(col, slopeRow, tile::kSteepUpRight);
        c.items(col, slopeRow + 1, tile::kSteepUpRightFiller);
        for (int r = slopeRow + 2; r < c.height(); ++r) c.items(col, r, kEarth);
    }
    const int from = P + 4 + n;
    b.canvas.ground(from, to, kPlateauTop);
    b.canvas.row(from + 2, to - 2, kPlateauTop - 2, tile::kCoin, 2);
    return from;
}

int goalRunTicks(const LevelStyle& style, Cursor at, int plateauFrom, int to) {
    const int n = at.ground - kPlateauTop;
    const float uphill = style.underwater ? kSwimSpeed : kSteepUphillSpeed;
    return kTapHop.landsAfter + runTicks(float(n + 4) - kTapHop.reach, uphill) +
           runTicks(float(to - plateauFrom), runSpeedFor(style));
}

}  // namespace

Cursor paintStart(Build& b, int startCol, int firstPost, int ground) {
    const int first = b.route.now();
    Canvas& c = b.canvas;
    for (int r = 0; r < c.height(); ++r) c.items(0, r, kEarth);
    c.ground(1, firstPost, ground);
    c.info(startCol, ground - 1, tile::kStart);
    c.info(1, kBottomRow, tile::kCameraFollow);  // the view follows a player who climbs
    c.post(firstPost, ground);
    b.route.steerRight();
    b.route.wait(runTicks(float(firstPost - startCol) - kPressedOffset, runSpeedFor(b.style)) + 20);
    b.route.steerLift();
    b.route.wait(kSettle);
    recordSegment(b, Segment::Start, "", {startCol, ground - 1}, {firstPost - 1, ground - 1}, first);
    return {firstPost, ground};
}

int goalPostLimit(const LevelStyle& s, int ground) {
    const int n = ground - kPlateauTop;
    // The plateau starts four columns and the ramp after the post, a few
    // columns before the end test. On a guardian level a retry in the arena
    // drops the player at column 253.6 first: the goal's own solid ground.
    if (level::isGuardianLevel(s.level)) return std::min(kGuardianEndColumn - 2 - 4 - n, kArenaRetryColumn - 4);
    return kOrdinaryEndColumn - 5 - 4 - n;
}

void paintGoal(Build& b, Cursor at) {
    const int first = b.route.now();
    const int from = rampToPlateau(b, at, kLastColumn);
    for (int r = 0; r < b.canvas.height(); ++r) b.canvas.items(kLastColumn + 1, r, kEarth);
    // Up the ramp and along the plateau into the level's end wall; the
    // level is won on the way.
    b.route.hop(kTapHop);
    b.route.wait(goalRunTicks(b.style, at, from, kLastColumn));
    b.route.steerLift();
    b.route.wait(kSettle);
    recordSegment(b, Segment::Goal, "", at.stand(), {kLastColumn, kPlateauTop - 1}, first);
}

void paintGuardianGoal(Build& b, Cursor at) {
    const int first = b.route.now();
    Canvas& c = b.canvas;
    const int from = rampToPlateau(b, at, kArenaFrom - 1);
    c.ground(kArenaFrom, kBalconyTo, kBalconyTop);
    c.ground(kBalconyTo + 1, kLastColumn, kBottomRow);
    for (int col = kPenWall; col <= kLastColumn + 1; ++col)
        for (int r = 0; r <= kBottomRow; ++r) c.items(col, r, kEarth);
    c.info(kGuardianCol, kBottomRow - 1, tile::kGuardian);
    for (int col : kArenaCones) {
        c.info(col, kBalconyTop - 1, tile::kPineCone);
        c.info(col, kBalconyTop - 2, tile::kPineCone);
    }
    RouteBuilder& r = b.route;
    // Along the plateau to the hand-over; the steering finger stays down
    // through the fade (touches are off), then the fight from the balcony.
    r.hop(kTapHop);
    const int handOver = goalRunTicks(b.style, at, from, kGuardianEndColumn);
    r.wait(handOver + kHandOverTicks);
    r.steerLift();
    r.wait(kSettle);
    for (int i = 0; i < kThrows; ++i) r.throwCone(i * kThrowEvery);
    r.wait(kThrows * kThrowEvery);
    // Down into the pen, against its far wall, then hop back along it.
    r.steerRight();
    r.wait(runTicks(float(kPenWall - 273), kRunSpeed) + 20);
    r.steerLift();
    r.wait(kSettle);
    for (int i = 0; i < kGemHops; ++i) {
        r.jump(0, kTapHop.hold);
        r.wait(40);
        r.steerLeft();
        r.steerLift(10);
        r.wait(25);
    }
    recordSegment(b, Segment::GuardianGoal, "", at.stand(), {kBalconyTo + 1, kBottomRow - 1}, first);
}

// ---- the towers --------------------------------------------------------------------------------
// Planks every three rows along the tower's left wall, climbed with held
// jumps pressed against the wall; a walkway across the top; side planks
// with the gold pots, each ending at a post.
namespace {
constexpr int kTowerFloor = kTowerHeight - 2;
constexpr int kClimbTop = 18, kClimbStep = 3, kClimbWidth = 6;
constexpr int kWalkway = 15;
constexpr int kClimbEvery = 60;  // ticks from one held jump to the next
constexpr int kPotPlankTo = 12;  // a side plank's last column; its post stands after it
constexpr int kWizardFloor = 11;
// Restarts on a tower put the player at fixed heights, right of the
// checkpoint's column: at the checkpoint (row 122, 1.7 tiles right of it)
// onto the plank of row 123; in the wizard's arena (row 17, 3 tiles left of
// it) onto the top plank of row 18. Both reach further right than the climb.
constexpr int kCheckpointCol = 6;
constexpr int kRestartPlankRow = 123, kRestartPlankTo = 10;
constexpr int kArenaRestartPlankTo = 20;
}  // namespace

void paintTowerFrame(Build& b) {
    Canvas& c = b.canvas;
    for (int r = 0; r < kTowerHeight; ++r) {
        c.items(0, r, kEarth);
        c.items(kTowerWidth - 1, r, kEarth);
    }
    c.ground(1, kTowerWidth - 2, kTowerFloor);
    for (int r = kClimbTop; r < kTowerFloor; r += kClimbStep)
        for (int col = 1; col <= kClimbWidth; ++col) c.items(col, r, tile::kPlank);
    for (int col = 1; col <= kTowerWidth - 2; ++col) c.items(col, kWalkway, tile::kPlank);
    for (int col = kClimbWidth + 1; col <= kRestartPlankTo; ++col) c.items(col, kRestartPlankRow, tile::kPlank);
    for (int col = kClimbWidth + 1; col <= kArenaRestartPlankTo; ++col) c.items(col, kClimbTop, tile::kPlank);
    c.info(1, kBottomRow, tile::kCameraFollow);
}

// From standing on the plank (or floor) at `fromRow` up to `toRow`, with pot
// planks at `potRows` on the way; returns the row he stands on at the end.
void paintTowerClimb(Build& b, int fromRow, int toRow, const std::vector<int>& potRows, int checkpointRow) {
    Canvas& c = b.canvas;
    RouteBuilder& r = b.route;
    const int first = r.now();
    r.steerLeft();
    r.wait(60);
    for (int row = fromRow; row > toRow;) {
        r.jump(0, kLongHop.hold);
        r.wait(kClimbEvery);
        row -= kClimbStep;
        if (row % 9 == 0)
            for (int col = 2; col <= 5; col += 3) c.info(col, row - 1, b.style.candles && col == 5 ? tile::kCandle : tile::kCoin);
        if (row == checkpointRow) {
            // The checkpoint a step right of the climb, a post behind it.
            c.info(kCheckpointCol, row - 1, tile::kCheckpoint);
            c.items(kCheckpointCol + 1, row - 1, kPost);
            r.steerRight();
            r.wait(runTicks(float(kCheckpointCol), kRunSpeed) + 20);
            r.steerLeft();
            r.wait(runTicks(float(kCheckpointCol), kRunSpeed) + 20);
        }
        if (std::find(potRows.begin(), potRows.end(), row) != potRows.end()) {
            for (int col = kClimbWidth + 1; col <= kPotPlankTo; ++col) c.items(col, row, tile::kPlank);
            c.items(kPotPlankTo + 1, row - 1, kPost);
            c.info(kPotPlankTo, row - 1, tile::kGoldPot);
            r.steerRight();
            r.wait(runTicks(float(kPotPlankTo), kRunSpeed) + 20);
            r.steerLeft();
            r.wait(runTicks(float(kPotPlankTo), kRunSpeed) + 20);
        }
    }
    r.steerLift();
    r.wait(kSettle);
    recordSegment(b, Segment::TowerClimb, std::to_string(fromRow - toRow) + " rows", {1, fromRow - 1},
                  {1, toRow - 1}, first);
}

void paintTowerTop(Build& b, int level) {
    Canvas& c = b.canvas;
    RouteBuilder& r = b.route;
    const int first = r.now();
    // The last jump onto the walkway, then along it past the end test.
    r.steerLeft();
    r.jump(10, kLongHop.hold);
    r.wait(kClimbEvery + 10);
    r.steerRight();
    r.wait(runTicks(float(kTowerWidth - 3), kRunSpeed) + 20);
    c.row(10, kTowerWidth - 6, kWalkway - 2, tile::kCoin, 3);
    if (level::isGuardianLevel(level)) {
        // The wizard's arena above the walkway: where the fight puts the
        // player, with cones and hearts about, and stone blocks the wizard
        // breaks when he lifts off.
        for (int col = 1; col <= kTowerWidth - 2; ++col) c.items(col, kWizardFloor, kStep);
        c.info(30, kWizardFloor - 1, tile::kGuardian);
        for (int col : {13, 16, 19, 22}) c.info(col, kWizardFloor - 1, tile::kPineCone);
        c.info(18, kWizardFloor - 2, tile::kHeart);
        c.info(26, kWizardFloor - 2, tile::kHeart);
        for (int col = 18; col <= 24; ++col) c.items(col, 5, tile::kStoneBlock);
        r.wait(kHandOverTicks);
        r.steerLift();
        r.wait(kSettle);
        // Best effort: back and forth over the cones, throwing each way.
        for (int i = 0; i < 30; ++i) {
            r.steerRight();
            r.steerLift(12);
            r.throwCone(22);
            r.steerLeft(60);
            r.steerLift(72);
            r.throwCone(82);
            r.wait(120);
        }
    }
    r.steerLift();
    r.wait(kSettle);
    const bool wizard = level::isGuardianLevel(level);
    recordSegment(b, Segment::TowerTop, wizard ? "and the wizard" : "", {1, kWalkway + kClimbStep - 1},
                  {kTowerWidth - 2, kWalkway - 1}, first, wizard ? kNeedsGuardian | kNeedsCones | kNeedsCollecting : 0);
}

}  // namespace design
