/*
 * Runs per-frame updates and interval timers for nodes, both in the order they were scheduled.
 * Removing an entry only clears its target and counts it as dead; compact erases dead entries once
 * no update is running, so indexes and references stay valid while call-backs schedule and
 * unschedule. Each node carries a flag and a timer count that mirror its live entries here, and
 * every path that adds or kills an entry must adjust them.
 */
#include "eng/scheduler.h"

#include "eng/action.h"

namespace eng {

void Scheduler::scheduleUpdate(Node* target) {
    if (!target || target->updateScheduled_) return;
    target->updateScheduled_ = true;
    updates_.push_back(UpdateEntry{target, tick_});
}

void Scheduler::unscheduleUpdate(Node* target) {
    if (!target || !target->updateScheduled_) return;
    for (UpdateEntry& e : updates_)
        if (e.target == target) {
            e.target = nullptr;
            ++deadUpdates_;
            break;
        }
    target->updateScheduled_ = false;
    if (!updating_) compact();
}

bool Scheduler::isUpdateScheduled(const Node* target) const { return target && target->updateScheduled_; }

Scheduler::TimerEntry* Scheduler::findTimer(const Node* target, const CallbackId& id) {
    // The node's own count spares the search through all timers when it has none.
    if (!target || target->timerCount_ == 0) return nullptr;
    for (TimerEntry& e : timers_)
        if (e.target == target && e.id == id) return &e;
    return nullptr;
}

const Scheduler::TimerEntry* Scheduler::findTimer(const Node* target, const CallbackId& id) const {
    return const_cast<Scheduler*>(this)->findTimer(target, id);
}

void Scheduler::scheduleTimer(Node* target, const CallbackId& id, std::function<void(float)> fn,
                              float interval, unsigned repeat, float delay) {
    if (!target || !fn) return;
    if (interval < 0.f) interval = 0.f;
    // Scheduling an id that is already live changes only its interval. The old function, repeat
    // count, delay and elapsed time stay, and the new ones are dropped.
    if (TimerEntry* e = findTimer(target, id)) {
        e->interval = interval;
        return;
    }
    TimerEntry e;
    e.target = target;
    e.id = id;
    e.fn = std::move(fn);
    e.interval = interval;
    e.delay = delay > 0.f ? delay : 0.f;
    e.repeat = repeat;
    e.born = tick_;
    timers_.push_back(std::move(e));
    ++target->timerCount_;
}

void Scheduler::unscheduleTimer(Node* target, const CallbackId& id) {
    TimerEntry* e = findTimer(target, id);
    if (!e) return;
    e->target = nullptr;
    --target->timerCount_;
    ++deadTimers_;
    // The function may be the one running now; it is dropped in compact().
    if (!updating_) compact();
}

bool Scheduler::isTimerScheduled(const Node* target, const CallbackId& id) const {
    return findTimer(target, id) != nullptr;
}

void Scheduler::unscheduleAllTimers(Node* target) {
    if (!target) return;
    // Stops as soon as the node's count reaches zero, since no live timer of it can follow.
    for (size_t i = 0; i < timers_.size() && target->timerCount_ > 0; ++i)
        if (timers_[i].target == target) {
            timers_[i].target = nullptr;
            --target->timerCount_;
            ++deadTimers_;
        }
    if (!updating_) compact();
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    unscheduleAllTimers(target);
    unscheduleUpdate(target);
}

void Scheduler::unscheduleAll() {
    for (UpdateEntry& e : updates_)
        if (e.target) {
            e.target->updateScheduled_ = false;
            e.target = nullptr;
            ++deadUpdates_;
        }
    for (TimerEntry& e : timers_)
        if (e.target) {
            --e.target->timerCount_;
            e.target = nullptr;
            ++deadTimers_;
        }
    if (!updating_) compact();
}

void Scheduler::update(float dt, uint64_t tick) {
    tick_ = tick;
    // A call-back may call update again. The inner call must not compact the lists the outer loop
    // is still walking, so the earlier value is restored at the end and only the outermost call
    // compacts.
    const bool nested = updating_;
    updating_ = true;

    // Per-frame updates, in order of scheduling.
    const size_t nu = updates_.size();
    for (size_t i = 0; i < nu; ++i) {
        Node* t = updates_[i].target;
        if (!t || updates_[i].born >= tick || !t->isActive()) continue;
        // Holds the node for the length of the call, as its update may drop other references to
        // it.
        Ptr<Node> keep(t);
        t->update(dt);
    }

    // Interval timers, in order of scheduling.
    const size_t nt = timers_.size();
    for (size_t i = 0; i < nt; ++i) {
        TimerEntry& e = timers_[i];
        // A timer that a node's update added earlier in this same call is already within nt, but
        // its born equals tick, so it first counts time on a later tick.
        if (!e.target || e.born >= tick || !e.target->isActive()) continue;
        e.elapsed += dt;
        // The delay replaces the first interval instead of adding to it: delay 2 and interval 0.5
        // fire at about 2, 2.5 and 3 seconds. Without a delay the first call waits one interval.
        const float due = (e.fired == 0 && e.delay > 0.f) ? e.delay : e.interval;
        if (e.elapsed + kTimeEpsilon < static_cast<double>(due)) continue;
        const float passed = static_cast<float>(e.elapsed);
        // The excess is not carried over, and a timer fires at most once per update. With interval
        // 0.5 and steps of 0.3 it fires at 0.6, passes 0.6 to the function and starts again from
        // 0.
        e.elapsed = 0.0;
        ++e.fired;
        // repeat counts the calls after the first, so repeat 2 gives three calls and repeat 0
        // gives one.
        const bool last = e.repeat != kRepeatForever && e.fired > e.repeat;
        Ptr<Node> keep(e.target);
        // Retired before the call, so the function can schedule the same id again and get a new
        // entry. The count is reached through keep because the entry's target is already null.
        if (last) {
            e.target = nullptr;
            --keep->timerCount_;
            ++deadTimers_;
        }
        // The entry stays where it is while the call runs: timers it adds
        // go to the end of the deque, and one it unschedules is only dropped
        // by compact(), after the loop.
        e.fn(passed);
    }

    updating_ = nested;
    if (!updating_) compact();
}

// Slides live entries forward over dead ones, keeping their order, and cuts off the tail. It must
// not run inside the loops of update, where it would shift entries under their indexes.
void Scheduler::compact() {
    if (deadUpdates_) {
        size_t j = 0;
        for (size_t i = 0; i < updates_.size(); ++i)
            if (updates_[i].target) updates_[j++] = updates_[i];
        updates_.resize(j);
        deadUpdates_ = 0;
    }
    if (deadTimers_) {
        size_t j = 0;
        for (size_t i = 0; i < timers_.size(); ++i)
            if (timers_[i].target) {
                // Skips moving an entry onto itself, which could leave its function empty.
                if (i != j) timers_[j] = std::move(timers_[i]);
                ++j;
            }
        timers_.resize(j);
        deadTimers_ = 0;
    }
}

}  // namespace eng
