// Timed changes of a node. An action runs on one node at a time; the
// director's action manager steps it once per tick until it is done.
//
// Timing of an interval action: its first step applies its start state
// (t = 0); every later step adds the tick's time; it is done when the time
// elapsed reaches its duration, and that step applies exactly its end state
// (t = 1). A zero-length action is done in its first step.
#pragma once

#include "eng/ref.h"

namespace eng {

class Node;

// Time comparisons allow for the rounding of summed float tick times, so that
// e.g. twelve ticks of 1/60 s reach 0.2 s.
inline constexpr double kTimeEpsilon = 1e-6;

class Action : public Ref {
public:
    ~Action() override;

    // Called by the manager when the action starts on `target`.
    virtual void startWithTarget(Node* target);
    // Called when the action ends or is stopped; the target is forgotten.
    virtual void stop();
    // One tick; `dt` is the tick's time.
    virtual void step(float dt) = 0;
    // Applies the state at progress t (0 start, 1 end).
    virtual void update(float t);
    virtual bool isDone() const = 0;

    // The node the action runs on (null while it does not run).
    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // True between start and stop: containers use it to notice that a
    // call-back stopped them in the middle of their own step.
    bool isStarted() const { return target_ != nullptr; }

    // Set by the action manager while it holds the action.
    bool isScheduled() const { return scheduled_; }
    void setScheduled(bool s) { scheduled_ = s; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    int tag_ = -1;  // kNoTag
    bool scheduled_ = false;
};

// An action with a known duration (seconds).
class FiniteTimeAction : public Action {
public:
    float duration() const { return duration_; }
    void setDuration(float d) { duration_ = d < 0.f ? 0.f : d; }

protected:
    FiniteTimeAction() = default;
    float duration_ = 0.f;
};

// An action that spreads its change over its duration. Subclasses implement
// update(t) (and usually startWithTarget to capture their start state).
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    // Seconds since the first step.
    double elapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(float duration) { setDuration(duration); }
    // The clock of one step: the first step stays at 0, every later one adds dt.
    void advanceClock(float dt);
    double elapsed_ = 0.0;
    bool firstTick_ = true;
};

// An action that acts once, in its first step (update(1)).
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    ActionInstant() = default;
    bool done_ = false;
};

}  // namespace eng
