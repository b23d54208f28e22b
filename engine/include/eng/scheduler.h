// Per-frame updates and interval timers of nodes.
//
// Within one tick of the director the order is fixed (the game relies on
// it): first every running action is stepped, then every per-frame update
// runs, then every interval timer; each group in the order in which its
// members were scheduled. Something scheduled during a tick first runs (and
// a timer first accumulates time) in the next tick.
//
// A timer fires when the time accumulated since it last fired reaches its
// interval, at most once per tick, and then starts again from zero: there is
// no carry-over, so at 60 ticks a second a 0.07 s timer fires every 5th tick
// and a 1/120 s timer once per tick.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "eng/node.h"

namespace eng {

class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Per-frame update of a node (Node::update). Scheduling twice does nothing.
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(const Node* target) const;

    // Interval timer. `repeat` counts the firings after the first
    // (kRepeatForever: no end); `delay` > 0 replaces the interval before the
    // first firing. Scheduling a call-back that is already scheduled only
    // changes its interval.
    void scheduleTimer(Node* target, const CallbackId& id, std::function<void(float)> fn,
                       float interval, unsigned repeat, float delay);
    void unscheduleTimer(Node* target, const CallbackId& id);
    bool isTimerScheduled(const Node* target, const CallbackId& id) const;
    // Every timer of the target (not its update).
    void unscheduleAllTimers(Node* target);
    // Timers and update of the target.
    void unscheduleAllForTarget(Node* target);
    void unscheduleAll();

    // Runs the per-frame updates, then the timers (the actions come before,
    // from the director). `tick` is the number of the tick being run.
    void update(float dt, uint64_t tick);
    void setCurrentTick(uint64_t tick) { tick_ = tick; }

private:
    struct UpdateEntry {
        Node* target = nullptr;  // null once removed
        uint64_t born = 0;
    };
    struct TimerEntry {
        Node* target = nullptr;  // null once removed
        CallbackId id;
        std::function<void(float)> fn;
        float interval = 0.f;
        float delay = 0.f;
        unsigned repeat = kRepeatForever;
        unsigned fired = 0;
        double elapsed = 0.0;
        uint64_t born = 0;
    };
    TimerEntry* findTimer(const Node* target, const CallbackId& id);
    const TimerEntry* findTimer(const Node* target, const CallbackId& id) const;
    void compact();

    std::vector<UpdateEntry> updates_;
    // A deque, so that an entry stays in place while its own call adds timers.
    std::deque<TimerEntry> timers_;
    size_t deadUpdates_ = 0;
    size_t deadTimers_ = 0;
    uint64_t tick_ = 0;
    bool updating_ = false;
};

}  // namespace eng
