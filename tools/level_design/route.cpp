// The route builder, the route script's text, the segment table and the
// map painter's small helpers.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "design_parts.h"

namespace design {

// ---- the segment table --------------------------------------------------------------------
const std::vector<SegmentInfo>& segmentTable() {
    // Built on the first call and kept for the life of the program, so references into it stay
    // valid. Start must stay first, because segmentInfo falls back on the front entry. The flags
    // are each kind's default needs: the segment recorder copies them, and the platform painter
    // drops culling for platforms that are not timed.
    static const std::vector<SegmentInfo> table = {
        {Segment::Start, "start", kNeedsNothing},
        {Segment::Run, "run", kNeedsNothing},
        {Segment::Gap, "gap", kNeedsNothing},
        {Segment::Spikes, "spikes", kNeedsNothing},
        {Segment::StairsUp, "stairs up", kNeedsNothing},
        {Segment::StairsDown, "stairs down", kNeedsNothing},
        {Segment::SlopeUp, "slope up", kNeedsNothing},
        {Segment::SlopeDown, "slope down", kNeedsNothing},
        {Segment::Pool, "pool", kNeedsNothing},
        {Segment::Ice, "ice", kNeedsNothing},
        {Segment::Checkpoint, "checkpoint", kNeedsNothing},
        {Segment::PotShelf, "pot shelf", kNeedsCollecting},
        {Segment::PotClimb, "pot climb", kNeedsCollecting},
        {Segment::ItemBlock, "item block", kNeedsPowerUps},
        {Segment::StompPen, "stomp pen", kNeedsEnemies},
        {Segment::ConeShot, "cone shot", kNeedsEnemies | kNeedsCones | kNeedsCulling},
        {Segment::FlyOver, "fly over", kNeedsEnemies | kNeedsCulling},
        {Segment::Pincher, "pincher", kNeedsEnemies},
        {Segment::Sniper, "sniper", kNeedsEnemies | kNeedsCulling},
        {Segment::Fireball, "fireball", kNeedsEnemies | kNeedsCulling},
        {Segment::Platform, "platform", kNeedsPlatforms | kNeedsCulling},
        {Segment::Portal, "portal", kNeedsPortals},
        {Segment::Rope, "rope", kNeedsRope},
        {Segment::Goal, "goal", kNeedsLevelEnd},
        {Segment::GuardianGoal, "guardian", kNeedsLevelEnd | kNeedsGuardian | kNeedsCones | kNeedsCollecting},
        {Segment::TowerClimb, "tower climb", kNeedsNothing},
        {Segment::TowerTop, "tower top", kNeedsLevelEnd},
    };
    return table;
}

const SegmentInfo& segmentInfo(Segment kind) {
    for (const SegmentInfo& s : segmentTable())
        if (s.kind == kind) return s;
    // A kind without a row gets the start entry, so it passes silently as needing nothing.
    return segmentTable().front();
}

// ---- moves ------------------------------------------------------------------------------------------
int runTicks(float tiles, float pixelsPerTick) {
    // Painters pass the distance left after a hop's reach, which may be negative; it then counts
    // as zero and only the margin remains. A tile is 27 pixels: 10 tiles at 3 pixels a tick give
    // 270 / 3 = 90 ticks plus the margin.
    const float px = std::max(0.f, tiles) * 27.f;
    return int(std::ceil(px / pixelsPerTick)) + kRunMargin;
}

// ---- the route builder ---------------------------------------------------------------------------
void RouteBuilder::steer(TouchPoint at, int dt) {
    const int t = now_ + dt;
    if (steerDown_) {
        // The finger already rests on this point, so the touch simply goes on.
        if (steerAt_.x == at.x && steerAt_.y == at.y) return;
        // Lift and new touch share one tick; take() sorts stably, so the lift stays ahead of the
        // touch.
        add({t, RouteEvent::Kind::Up, kSteerFinger, 0.f, 0.f});
    }
    add({t, RouteEvent::Kind::Down, kSteerFinger, at.x, at.y});
    steerDown_ = true;
    steerAt_ = at;
}

void RouteBuilder::steerLift(int dt) {
    if (!steerDown_) return;
    add({now_ + dt, RouteEvent::Kind::Up, kSteerFinger, 0.f, 0.f});
    // The state changes at the call, not at the tick the event is due, so steering calls must be
    // made in tick order even when dt lies ahead.
    steerDown_ = false;
}

// A press asked for too early is delayed, not dropped: with the last lift at tick 50, a jump due
// at 45 goes down at 51. Only the latest lift is remembered, so jumps must also be queued in tick
// order.
void RouteBuilder::jump(int dt, int hold) {
    // A finger lifts before it touches again.
    const int t = std::max(now_ + dt, lastJumpUp_ + 1);
    add({t, RouteEvent::Kind::Down, kJumpFinger, kJumpAt.x, kJumpAt.y});
    add({t + std::max(1, hold), RouteEvent::Kind::Up, kJumpFinger, 0.f, 0.f});
    lastJumpUp_ = t + std::max(1, hold);
}

void RouteBuilder::throwCone(int dt) {
    add({now_ + dt, RouteEvent::Kind::Down, kThrowFinger, kThrowAt.x, kThrowAt.y});
    add({now_ + dt + 1, RouteEvent::Kind::Up, kThrowFinger, 0.f, 0.f});
}

void RouteBuilder::hop(const Hop& h, int dt, bool steer) {
    if (steer) steerRight(dt);
    jump(dt, h.hold);
    // Zero means a single hop. Both presses count from the same dt, and the clock stands still:
    // the caller must wait out the landing.
    if (h.secondJumpAt) jump(dt + h.secondJumpAt, h.secondHold);
}

std::vector<RouteEvent> RouteBuilder::take() {
    // Painters queue events ahead of the clock, so a jump's lift can be stored before a steering
    // lift that is due earlier.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const RouteEvent& a, const RouteEvent& b) { return a.tick < b.tick; });
    // The events are handed over, so call this once, when the route is complete.
    return std::move(events_);
}

// ---- the script -----------------------------------------------------------------------------------------
std::string routeScript(const LevelPlan& plan) {
    std::string out;
    char line[160];
    std::snprintf(line, sizeof line,
                  "# Level %d: a route that wins it, for a %d x %d window. Ticks count from the level\n"
                  "# scene's first frame; each segment starts and ends standing at a post.\n",
                  plan.level, kRouteWindowWidth, kRouteWindowHeight);
    out += line;
    // Index of the first segment whose header is still to be written.
    size_t next = 0;
    auto header = [&](const PlacedSegment& s, size_t index) {
        std::snprintf(line, sizeof line, "# %zu %s%s%s: ticks %d-%d, from (%d, %d) to (%d, %d)\n", index + 1,
                      segmentInfo(s.kind).name, s.detail.empty() ? "" : " ", s.detail.c_str(), s.firstTick,
                      s.lastTick, s.entry.col, s.entry.row, s.exit.col, s.exit.row);
        out += line;
    };
    for (const RouteEvent& e : plan.route) {
        // Relies on events and segments both being in tick order. Several segments may begin
        // before one event, hence a loop; a segment starting on the event's own tick gets its
        // header first.
        while (next < plan.segments.size() && plan.segments[next].firstTick <= e.tick) {
            header(plan.segments[next], next);
            ++next;
        }
        if (e.kind == RouteEvent::Kind::Down)
            std::snprintf(line, sizeof line, "at %d down %d %g %g\n", e.tick, e.finger, double(e.x), double(e.y));
        else
            std::snprintf(line, sizeof line, "at %d up %d\n", e.tick, e.finger);
        out += line;
    }
    // Segments that start after the last event still get their headers.
    for (; next < plan.segments.size(); ++next) header(plan.segments[next], next);
    return out;
}

// ---- the painter ----------------------------------------------------------------------------------------
void Canvas::ground(int fromCol, int toCol, int top) {
    for (int c = fromCol; c <= toCol; ++c) {
        // Wipes the whole column of the items layer, so blocks, spikes and pits must be painted
        // after the ground.
        for (int r = 0; r < map.height(); ++r) items(c, r, 0);
        items(c, top, kGrassTop);
        for (int r = top + 1; r < map.height(); ++r) items(c, r, kEarth);
    }
}

void Canvas::row(int fromCol, int toCol, int r, int tile, int step) {
    // Both ends are inclusive and step must be positive: 9 to 14 by 2 marks 9, 11 and 13. A
    // reversed range marks nothing.
    for (int c = fromCol; c <= toCol; c += step) info(c, r, tile);
}

}  // namespace design
