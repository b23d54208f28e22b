/*
 * Gives timed actions their clock and instant ones their single update: a start rewinds, and each
 * step turns elapsed time into a progress from 0 to 1 for update.
 */
#include "eng/action.h"

#include <algorithm>

namespace eng {

Action::~Action() = default;

void Action::startWithTarget(Node* target) { target_ = target; }

void Action::stop() { target_ = nullptr; }

void Action::update(float) {}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    firstTick_ = true;
}

void ActionInterval::advanceClock(float dt) {
    // The first step adds no time, so the start state is shown.
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0.0;
    } else {
        elapsed_ += dt;
    }
}

void ActionInterval::step(float dt) {
    advanceClock(dt);
    float t = 1.f;
    // A zero duration is already done here, so nothing divides by it.
    if (!isDone()) t = std::clamp(static_cast<float>(elapsed_ / duration_), 0.f, 1.f);
    update(t);
}

bool ActionInterval::isDone() const {
    return !firstTick_ && elapsed_ + kTimeEpsilon >= static_cast<double>(duration_);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.f);
}

}  // namespace eng
