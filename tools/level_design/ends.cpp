// The ends of a level: its start, the ramp to the goal's plateau, the
// guardian's arena, and the two tower levels.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "design_parts.h"
#include "level/level_tables.h"

namespace design {
namespace {

// The level's end test passes on the plateau: feet above 6.86 tiles at
// column 270.5 (ordinary levels) or 263 (guardian levels).
constexpr int kPlateauTop = 11;
constexpr int kOrdinaryEndColumn = 271, kGuardianEndColumn = 263;
constexpr int kArenaRetryColumn = 253;
// On a guardian level the ramp's run ends against a post on the plateau, so
// the run to the hand-over, and with it the whole fight, is the same on
// every guardian level whatever ground the goal starts from.
constexpr int kPlateauPost = 249;
constexpr int kPlateauRunUp = 3;  // plateau columns at least before the post
static_assert(kPlateauPost < kArenaRetryColumn, "the retry lands right of the post");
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
// The fight, the same on every guardian level: the arena is set this many
// ticks after the hop off the plateau's post. The guardian walks from the
// pen's far wall to the balcony's; a cone thrown once it has turned there
// strikes its back. Each hit turns it; it comes back and turns at the
// balcony again. The throws are measured from the arena's set-up, each in
// the middle of the ticks in which it strikes (the first 160 wide, the
// second 100); from the third on the fight runs in a cycle of 160 ticks, a
// cone striking when thrown in 72 of them. Spare cones strike nothing once
// it is beaten.
constexpr int kFightStarts = 171, kFightStartsSwimming = 271;
constexpr int kFirstThrows[] = {272, 460, 617};
constexpr int kFirstThrowCount = int(sizeof kFirstThrows / sizeof kFirstThrows[0]);
constexpr int kThrowEvery = 160, kSpareThrows = 2;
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
    // columns before the end test; on a guardian level before its own post,
    // which stands left of where a retry in the arena drops the player
    // (column 253.6, the goal's own solid ground).
    if (level::isGuardianLevel(s.level)) return kPlateauPost - kPlateauRunUp - 4 - n;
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
    Canvas& c = b.canvas;
    RouteBuilder& r = b.route;
    // Up the ramp and along the plateau against its post.
    int first = r.now();
    const int from = rampToPlateau(b, at, kArenaFrom - 1);
    c.post(kPlateauPost, kPlateauTop);
    r.hop(kTapHop);
    r.wait(goalRunTicks(b.style, at, from, kPlateauPost) + 20);
    r.steerLift();
    r.wait(kSettle);
    const Cursor plateau{kPlateauPost, kPlateauTop};
    recordSegment(b, Segment::SlopeUp, std::to_string(at.ground - kPlateauTop) + " steep, to the plateau", at.stand(),
                  plateau.stand(), first);

    first = r.now();
    c.ground(kArenaFrom, kBalconyTo, kBalconyTop);
    c.ground(kBalconyTo + 1, kLastColumn, kBottomRow);
    for (int col = kPenWall; col <= kLastColumn + 1; ++col)
        for (int row = 0; row <= kBottomRow; ++row) c.items(col, row, kEarth);
    c.info(kGuardianCol, kBottomRow - 1, tile::kGuardian);
    for (int col : kArenaCones) {
        c.info(col, kBalconyTop - 1, tile::kPineCone);
        c.info(col, kBalconyTop - 2, tile::kPineCone);
    }
    // Over the post and along the plateau to the hand-over; the steering
    // finger stays down through the fade (touches are off), then the fight
    // from the balcony.
    r.hop(kTapHop);
    const int fightStarts = b.style.underwater ? kFightStartsSwimming : kFightStarts;
    r.steerLift(fightStarts);
    const int hits = b.style.level / 8 + 2;
    int throwAt = 0;
    for (int i = 0; i < hits + kSpareThrows; ++i) {
        throwAt = i < kFirstThrowCount ? kFirstThrows[i] : throwAt + kThrowEvery;
        r.throwCone(fightStarts + throwAt);
    }
    r.wait(fightStarts + throwAt + kThrowEvery);
    // Down into the pen, against its far wall, then hop back along it.
    // Under water he swims there slower, and a tapped stroke does not lift
    // him to the gem: a held one does.
    r.steerRight();
    r.wait(runTicks(float(kPenWall - 273), runSpeedFor(b.style)) + 20);
    r.steerLift();
    r.wait(kSettle);
    const Hop& gemHop = b.style.underwater ? kLongStroke : kTapHop;
    for (int i = 0; i < kGemHops; ++i) {
        r.jump(0, gemHop.hold);
        r.wait(gemHop.landsAfter + 9);
        r.steerLeft();
        r.steerLift(10);
        r.wait(25);
    }
    recordSegment(b, Segment::GuardianGoal, "", plateau.stand(), {kBalconyTo + 1, kBottomRow - 1}, first);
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
// The wizard's arena (columns): his wall, the ledge of planks up to it,
// where the fight puts the player (he takes the cone there) and where he
// hops up onto the ledge; the cones behind the wall, the hearts.
constexpr int kWizardWall = 20, kLedgeFrom = 1, kWizardCol = 30;
constexpr float kHandOverX = 15.8f, kClimbAt = 17.5f;
constexpr int kHandOverCone = 16;
constexpr int kFloorCones[] = {14, 13};
constexpr int kLedgeCones[] = {16, 15, 14, 13};
constexpr int kWizardHearts[] = {17, 18};
// His bar empties in ten hits; the fifth lifts him off.
constexpr int kHits = 10, kHitsToLiftOff = 5, kSpareWizardThrows = 1;
constexpr int kConeBack = 8 * 60 + 40;  // ticks, with the fade in
// A hop from a run goes higher: he stands pressed against the wall and
// still before each hop.
constexpr int kTurnTicks = 12, kPressTicks = 30, kStandStill = 30, kThrowInHop = 14;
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

namespace {

// The wizard's arena above the walkway, and the fight.
void paintWizardArena(Build& b) {
    Canvas& c = b.canvas;
    RouteBuilder& r = b.route;
    // Until he lifts off he is kept on the floor beyond a low wall two tiles
    // high and two thick, which takes the lightning aimed at the player
    // standing behind it; the player throws over it from the top of a hop.
    // He flies four tiles higher, beyond a high wall on top of the low one by
    // which the player stands on a ledge of planks, and the same is done
    // there. He holds one cone at a time in this fight, and a taken one comes
    // back after 8 s: the cones lie behind the walls, one per trip, left of
    // where the fight puts him (he takes the first there). Stone blocks
    // above burst when he lifts off.
    const int F = kWizardFloor;
    for (int col = 1; col <= kTowerWidth - 2; ++col) c.items(col, F, kStep);
    for (int col = kWizardWall; col <= kWizardWall + 1; ++col)
        for (int row : {F - 1, F - 2, F - 5, F - 6}) c.items(col, row, kStep);
    for (int col = kLedgeFrom; col < kWizardWall; ++col) c.items(col, F - 4, tile::kPlank);
    c.info(kWizardCol, F - 1, tile::kGuardian);
    c.info(kHandOverCone, F - 1, tile::kPineCone);
    for (int col : kFloorCones) c.info(col, F - 1, tile::kPineCone);
    c.info(kWizardWall - 2, F - 5, tile::kPineCone);
    for (int col : kLedgeCones) c.info(col, F - 5, tile::kPineCone);
    for (int col : kWizardHearts) c.info(col, F - 2, tile::kHeart);
    for (int col = kWizardCol - 4; col <= kWizardCol + 2; ++col) c.items(col, F - 8, tile::kStoneBlock);

    r.wait(kHandOverTicks);
    r.steerLift();
    r.wait(kSettle);
    const float spot = float(kWizardWall) - kPressedOffset;
    // Against the wall, a hop and the throw at its top.
    const auto hopAndThrow = [&] {
        r.steerLift();
        r.wait(kStandStill);
        r.jump(0, kTapHop.hold);
        r.throwCone(kThrowInHop);
        r.wait(kTapHop.landsAfter + kSettle);
    };
    // Rounds of trips to the cones and back; a round lasts until the
    // cones it took are back.
    const auto rounds = [&](const std::vector<int>& cones, int throws) {
        for (int done = 0, start = r.now(); done < throws; start = r.now())
            for (size_t i = 0; i < cones.size() && done < throws; ++i, ++done) {
                const float there = spot - float(cones[i]);
                r.steerLeft();
                r.wait(runTicks(there, kRunSpeed) + kTurnTicks);
                r.steerRight();
                r.wait(runTicks(there, kRunSpeed) + kTurnTicks + kPressTicks);
                hopAndThrow();
                if (i + 1 == cones.size() && r.now() - start < kConeBack) r.wait(kConeBack - (r.now() - start));
            }
    };
    r.steerRight();
    r.wait(runTicks(spot - kHandOverX, kRunSpeed) + kTurnTicks + kPressTicks);
    hopAndThrow();
    std::vector<int> floor(std::begin(kFloorCones), std::end(kFloorCones));
    floor.push_back(kHandOverCone);
    rounds(floor, kHitsToLiftOff - 1);
    // Under the ledge and up through its planks; the ledge's first cone
    // is taken on the way back to the wall.
    r.steerLeft();
    r.wait(runTicks(spot - kClimbAt, kRunSpeed));
    r.steerLift();
    r.wait(kSettle);
    r.jump(0, kLongHop.hold);
    r.wait(kLongHop.landsAfter + kSettle);
    r.steerRight();
    r.wait(runTicks(spot - kClimbAt, kRunSpeed) + kTurnTicks + kPressTicks);
    hopAndThrow();
    std::vector<int> ledge(std::begin(kLedgeCones), std::end(kLedgeCones));
    ledge.push_back(kWizardWall - 2);
    rounds(ledge, kHits - kHitsToLiftOff - 1 + kSpareWizardThrows);
}

}  // namespace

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
    if (level::isGuardianLevel(level)) paintWizardArena(b);
    r.steerLift();
    r.wait(kSettle);
    const bool wizard = level::isGuardianLevel(level);
    recordSegment(b, Segment::TowerTop, wizard ? "and the wizard" : "", {1, kWalkway + kClimbStep - 1},
                  {kTowerWidth - 2, kWalkway - 1}, first, wizard ? kNeedsGuardian | kNeedsCones | kNeedsCollecting : 0);
}

}  // namespace design
