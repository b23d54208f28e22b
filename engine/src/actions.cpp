/*
 * Changes a node over time or at once, or runs other actions in turn, together or repeatedly. A
 * timed action notes the node's state when started, and its update turns a progress into a new
 * value. Sequence, Spawn and Repeat can be driven in two ways: step passes ticks to children that
 * keep their own clocks, while update, used inside an ease, works out each child's progress. A
 * call-back may stop an action in the middle of its own step, which clears target_, so the
 * composites look at it again after running a child.
 */
#include "eng/actions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "eng/log.h"

namespace eng {

namespace {

// Rounds to the nearest value, so 0 to 255 at t = 0.5 gives 128. The clamp keeps a t outside 0 to
// 1 from wrapping round in the byte.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    const float v = float(a) + (float(b) - float(a)) * t;
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// Returns b itself at the end, so no rounding error stays in the final value.
float lerp(float a, float b, float t) { return t >= 1.f ? b : a + (b - a) * t; }

// The value of a relative action at progress t. Whatever else changed the
// value since its last step moves its path along, so that relative actions
// on one node add up.
template <class T>
T stacked(T& start, T& last, T now, T delta, float t) {
    // With start 10 and delta 100, t = 0.5 gives 60. If something else then moves the value to 65,
    // start becomes 15 and the action ends at 115.
    start += now - last;
    last = start + delta * std::min(t, 1.f);
    return last;
}

double durationOf(const Action* a) {
    // Tested first because RepeatForever stores the largest float as its duration, which would
    // pass for a finite length.
    if (dynamic_cast<const RepeatForever*>(a)) return std::numeric_limits<double>::infinity();
    if (auto* f = dynamic_cast<const FiniteTimeAction*>(a)) return f->duration();
    return 0.0;
}

std::vector<Ptr<Action>> withoutNulls(std::vector<Ptr<Action>> v) {
    v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
    return v;
}

float clampedDuration(double d) {
    // Infinity from an endless child ends up here, and so does the NaN of zero rounds of an
    // endless action (infinity times 0).
    if (!std::isfinite(d)) return std::numeric_limits<float>::max();
    return static_cast<float>(d);
}

}  // namespace

// ---- moves ----------------------------------------------------------------------------

Ptr<MoveBy> MoveBy::create(float duration, Vec2 delta) { return Ptr<MoveBy>(new MoveBy(duration, delta)); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both begin equal, so the first update sees no outside movement.
    start_ = last_ = target->position();
}

void MoveBy::update(float t) {
    if (target_) target_->setPosition(stacked(start_, last_, target_->position(), delta_, t));
}

Ptr<MoveTo> MoveTo::create(float duration, Vec2 position) { return Ptr<MoveTo>(new MoveTo(duration, position)); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->position();
}

// Works from the start position alone, so moves made by others in the meantime are overwritten,
// and the last update lands exactly on to_.
void MoveTo::update(float t) {
    if (!target_) return;
    target_->setPosition(t >= 1.f ? to_ : start_ + (to_ - start_) * t);
}

Ptr<JumpBy> JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    return Ptr<JumpBy>(new JumpBy(duration, delta, height, jumps));
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = last_ = target->position();
}

Vec2 JumpBy::offset(float t) const {
    if (t >= 1.f) return delta_;
    // f is the progress within the current jump. The parabola 4f(1 - f) is 0 at both ends and 1 in
    // the middle: with 2 jumps of height 50, t = 0.25 gives f = 0.5 and a lift of 50, on top of a
    // quarter of delta_.y.
    const float f = std::fmod(t * static_cast<float>(jumps_), 1.f);
    const float y = height_ * 4.f * f * (1.f - f) + delta_.y * t;
    return Vec2(delta_.x * t, y);
}

void JumpBy::update(float t) {
    if (!target_) return;
    // Takes in outside movement as stacked does; the curved path is why it is written out here.
    start_ += target_->position() - last_;
    const Vec2 p = start_ + offset(t);
    target_->setPosition(p);
    last_ = p;
}

Ptr<JumpTo> JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    return Ptr<JumpTo>(new JumpTo(duration, position, height, jumps));
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // The distance depends on where the node stands, so it is worked out at each start, after the
    // base has set start_. A repeated jump therefore begins from the current place.
    delta_ = to_ - start_;
}

void JumpTo::update(float t) {
    if (!target_) return;
    target_->setPosition(t >= 1.f ? to_ : start_ + offset(t));
}

// ---- scale, rotation, skew -------------------------------------------------------------

Ptr<ScaleTo> ScaleTo::create(float duration, float scale) { return Ptr<ScaleTo>(new ScaleTo(duration, scale, scale)); }

Ptr<ScaleTo> ScaleTo::create(float duration, float sx, float sy) { return Ptr<ScaleTo>(new ScaleTo(duration, sx, sy)); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}

Ptr<ScaleBy> ScaleBy::create(float duration, float f) { return Ptr<ScaleBy>(new ScaleBy(duration, f, f)); }

Ptr<ScaleBy> ScaleBy::create(float duration, float fx, float fy) { return Ptr<ScaleBy>(new ScaleBy(duration, fx, fy)); }

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = lastX_ = target->scaleX();
    startY_ = lastY_ = target->scaleY();
}

void ScaleBy::update(float t) {
    if (!target_) return;
    // Another scaling since our last step scales our path along (factors
    // multiply); from a zero scale it can only restart from the new value.
    auto fold = [](float& start, float last, float now) {
        if (now == last) return;
        // With start 2 and last 3, an outside change to 6 doubles the path, so start becomes 4.
        start = last != 0.f ? start * (now / last) : now;
    };
    fold(startX_, lastX_, target_->scaleX());
    fold(startY_, lastY_, target_->scaleY());
    // The factor itself runs from 1 to fx_: a factor of 3 is at twice the start scale when t =
    // 0.5.
    const float x = t >= 1.f ? startX_ * fx_ : startX_ * (1.f + (fx_ - 1.f) * t);
    const float y = t >= 1.f ? startY_ * fy_ : startY_ * (1.f + (fy_ - 1.f) * t);
    target_->setScaleX(x);
    target_->setScaleY(y);
    lastX_ = x;
    lastY_ = y;
}

Ptr<RotateTo> RotateTo::create(float duration, float degrees) { return Ptr<RotateTo>(new RotateTo(duration, degrees)); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->rotation();
    // The shorter way round.
    float diff = std::fmod(to_ - start_, 360.f);
    // fmod leaves diff between -360 and 360, so one correction is enough: from 350 to 10 it is
    // -340, which becomes 20. An exact half turn keeps its sign.
    if (diff > 180.f) diff -= 360.f;
    if (diff < -180.f) diff += 360.f;
    diff_ = diff;
}

void RotateTo::update(float t) {
    if (!target_) return;
    // The path may leave the 0 to 360 range, as 350 plus 20 gives 370; the last update stores the
    // angle that was asked for, 10.
    target_->setRotation(t >= 1.f ? to_ : start_ + diff_ * t);
}

Ptr<RotateBy> RotateBy::create(float duration, float degrees) { return Ptr<RotateBy>(new RotateBy(duration, degrees)); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = last_ = target->rotation();
}

void RotateBy::update(float t) {
    // The angle is not reduced to the shorter way, so 720 makes two full turns.
    if (target_) target_->setRotation(stacked(start_, last_, target_->rotation(), by_, t));
}

Ptr<SkewTo> SkewTo::create(float duration, float sx, float sy) { return Ptr<SkewTo>(new SkewTo(duration, sx, sy)); }

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->skewX();
    startY_ = target->skewY();
}

void SkewTo::update(float t) {
    if (!target_) return;
    target_->setSkewX(lerp(startX_, endX_, t));
    target_->setSkewY(lerp(startY_, endY_, t));
}

Ptr<SkewBy> SkewBy::create(float duration, float dx, float dy) { return Ptr<SkewBy>(new SkewBy(duration, dx, dy)); }

void SkewBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = lastX_ = target->skewX();
    startY_ = lastY_ = target->skewY();
}

void SkewBy::update(float t) {
    if (!target_) return;
    target_->setSkewX(stacked(startX_, lastX_, target_->skewX(), dx_, t));
    target_->setSkewY(stacked(startY_, lastY_, target_->skewY(), dy_, t));
}

// ---- opacity, colour, visibility -------------------------------------------------------

Ptr<FadeIn> FadeIn::create(float duration) { return Ptr<FadeIn>(new FadeIn(duration)); }

void FadeIn::update(float t) {
    // Runs from 0 whatever the node's opacity was, so a half-visible node first drops to
    // invisible. FadeTo is the one that goes on from the current value.
    if (target_) target_->setOpacity(lerpByte(0, 255, t));
}

Ptr<FadeOut> FadeOut::create(float duration) { return Ptr<FadeOut>(new FadeOut(duration)); }

void FadeOut::update(float t) {
    if (target_) target_->setOpacity(lerpByte(255, 0, t));
}

Ptr<FadeTo> FadeTo::create(float duration, uint8_t opacity) { return Ptr<FadeTo>(new FadeTo(duration, opacity)); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->opacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(start_, to_, t));
}

Ptr<TintTo> TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return Ptr<TintTo>(new TintTo(duration, Color3B(r, g, b)));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->color();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(Color3B(lerpByte(start_.r, to_.r, t), lerpByte(start_.g, to_.g, t), lerpByte(start_.b, to_.b, t)));
}

Ptr<TintBy> TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
    return Ptr<TintBy>(new TintBy(duration, dr, dg, db));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->color();
}

void TintBy::update(float t) {
    if (!target_) return;
    // Works on the colour noted at the start and clamps only the result: 200 with a change of 100
    // is 250 half-way and 255 at the end. Colour changes made by others meanwhile are overwritten.
    auto ch = [t](uint8_t s, int16_t d) {
        const long v = std::lround(float(s) + float(d) * std::min(t, 1.f));
        return static_cast<uint8_t>(std::clamp(v, 0L, 255L));
    };
    target_->setColor(Color3B(ch(start_.r, dr_), ch(start_.g, dg_), ch(start_.b, db_)));
}

Ptr<Blink> Blink::create(float duration, unsigned times) { return Ptr<Blink>(new Blink(duration, times)); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_) return;
    // The end puts back the visibility found at the start, not simply visible. Zero blinks must
    // leave here too, before the division by times_.
    if (t >= 1.f || times_ == 0) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Each blink: hidden for the first half of its slice, shown for the second.
    const float slice = 1.f / static_cast<float>(times_);
    // With 2 blinks a slice is 0.5, so the node is hidden up to t = 0.25, shown until 0.5, and
    // then the same again.
    const float m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2.f);
}

void Blink::stop() {
    // A stop in the hidden half would otherwise leave the node invisible. This comes before the
    // base call, which clears target_.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

Ptr<OrbitCamera> OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ,
                                     float deltaAngleZ, float angleX, float deltaAngleX) {
    return Ptr<OrbitCamera>(
        new OrbitCamera(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX));
}

void OrbitCamera::update(float t) {
    if (!target_) return;
    const float angle = t >= 1.f ? angleZ_ + deltaAngleZ_ : angleZ_ + deltaAngleZ_ * t;
    float sine, cosine;
    sinCosDegrees(angle, sine, cosine);
    // The turn is drawn as a change of width: 60° halves it, 90° makes it 0 and 180° mirrors the
    // node.
    target_->setOrbitScaleX(cosine);
}

Ptr<DelayTime> DelayTime::create(float duration) { return Ptr<DelayTime>(new DelayTime(duration)); }

// ---- easing -------------------------------------------------------------------------------

ActionEase::ActionEase(const Ptr<ActionInterval>& inner)
    : ActionInterval(inner ? inner->duration() : 0.f), inner_(inner) {}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The inner action is started but never stepped, so its own clock stands still and it moves
    // only through the update calls below.
    if (inner_) inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (inner_ && inner_->isStarted()) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The end bypasses the curve, so the inner action gets exactly 1 and reaches its final state
    // whatever the rate.
    if (inner_ && target_) inner_->update(t >= 1.f ? 1.f : ease(t));
}

Ptr<EaseIn> EaseIn::create(const Ptr<ActionInterval>& a, float rate) { return Ptr<EaseIn>(new EaseIn(a, rate)); }

// A rate of 2 turns 0.5 into 0.25, a slow start.
float EaseIn::ease(float t) const { return std::pow(t, rate_); }

Ptr<EaseOut> EaseOut::create(const Ptr<ActionInterval>& a, float rate) { return Ptr<EaseOut>(new EaseOut(a, rate)); }

// A rate of 2 turns 0.25 into 0.5, a fast start. A zero rate would divide by zero, so it jumps to
// the end.
float EaseOut::ease(float t) const { return rate_ == 0.f ? 1.f : std::pow(t, 1.f / rate_); }

Ptr<EaseInOut> EaseInOut::create(const Ptr<ActionInterval>& a, float rate) {
    return Ptr<EaseInOut>(new EaseInOut(a, rate));
}

float EaseInOut::ease(float t) const {
    // Each half of the time has its own curve and they meet at 0.5: with a rate of 2, t = 0.25
    // gives 0.125 and t = 0.75 gives 0.875.
    const float u = 2.f * t;
    if (u < 1.f) return 0.5f * std::pow(u, rate_);
    return 1.f - 0.5f * std::pow(2.f - u, rate_);
}

// ---- Sequence -------------------------------------------------------------------------------

Sequence::Sequence(std::vector<Ptr<Action>> actions) : ActionInterval(0.f), actions_(std::move(actions)) {
    double total = 0.0;
    for (const Ptr<Action>& a : actions_) total += durationOf(a.get());
    setDuration(clampedDuration(total));
}

Ptr<Sequence> Sequence::create(const std::vector<Ptr<Action>>& actions) {
    return Ptr<Sequence>(new Sequence(withoutNulls(actions)));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    index_ = 0;
    childStart_ = 0.0;
    done_ = actions_.empty();
    if (!done_) actions_[0]->startWithTarget(target);
}

// Stops the current child and starts the next. True means that the next one is running and the
// sequence still has its target; on false the caller must return at once.
bool Sequence::advance() {
    Action* cur = actions_[index_].get();
    if (cur->isStarted()) cur->stop();
    if (!target_) return false;
    ++index_;
    if (index_ >= actions_.size()) {
        done_ = true;
        return false;
    }
    actions_[index_]->startWithTarget(target_);
    return target_ != nullptr;
}

void Sequence::step(float dt) {
    if (done_ || !target_) return;
    advanceClock(dt);
    // The child measures its own time, and what it overruns is not passed on: with ticks of 0.3 s
    // a child of 1 s ends at 1.2 s, and the next one begins there from zero.
    actions_[index_]->step(dt);
    // A call-back may have stopped us (stopAllActions, removal with clean-up).
    while (target_ && actions_[index_]->isDone()) {
        if (!advance()) return;
        // The next action's first step in the same tick: its start state.
        actions_[index_]->step(dt);
    }
}

void Sequence::update(float t) {
    // Driven by progress (inside an ease): each action gets its share.
    if (done_ || !target_) return;
    // Infinity at the end makes every remaining child finish, even where rounding of the summed
    // durations would leave one just short.
    const double now = t >= 1.f ? std::numeric_limits<double>::infinity() : double(t) * duration_;
    while (target_ && !done_) {
        Action* cur = actions_[index_].get();
        const double d = durationOf(cur);
        const double end = childStart_ + d;
        // One update can pass several children, and each still gets its final update, so a
        // call-back between two moves is not skipped. With children of 1 s and 3 s, t = 0.5 is 2
        // s: the first gets 1 and the second a third.
        if (now + kTimeEpsilon >= end) {
            cur->update(1.f);
            if (!target_) return;
            childStart_ = end;
            if (!advance()) return;
            continue;
        }
        // The clamp holds the child at its start if the progress runs backwards.
        cur->update(d > 0.0 ? static_cast<float>(std::clamp((now - childStart_) / d, 0.0, 1.0)) : 1.f);
        return;
    }
}

void Sequence::stop() {
    // Only the current child can be running, since advance stops each one before it goes on.
    if (!done_ && index_ < actions_.size() && actions_[index_]->isStarted()) actions_[index_]->stop();
    ActionInterval::stop();
}

// ---- Spawn -------------------------------------------------------------------------------------

Spawn::Spawn(std::vector<Ptr<Action>> actions) : ActionInterval(0.f), actions_(std::move(actions)) {
    double longest = 0.0;
    // All children start together, so the longest one sets the length.
    for (const Ptr<Action>& a : actions_) longest = std::max(longest, durationOf(a.get()));
    setDuration(clampedDuration(longest));
}

Ptr<Spawn> Spawn::create(const std::vector<Ptr<Action>>& actions) {
    return Ptr<Spawn>(new Spawn(withoutNulls(actions)));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    done_ = actions_.empty();
    for (const Ptr<Action>& a : actions_) {
        if (!target_) return;
        a->startWithTarget(target);
    }
}

void Spawn::step(float dt) {
    if (done_ || !target_) return;
    bool all = true;
    for (size_t i = 0; i < actions_.size(); ++i) {
        // A finished child was stopped already and must not be stepped or stopped again while the
        // others go on.
        if (finished_[i]) continue;
        actions_[i]->step(dt);
        if (!target_) return;
        if (actions_[i]->isDone()) {
            finished_[i] = true;
            actions_[i]->stop();
            if (!target_) return;
        } else {
            all = false;
        }
    }
    done_ = all;
}

void Spawn::update(float t) {
    if (done_ || !target_) return;
    const double now = double(t) * duration_;
    bool all = true;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        const double d = durationOf(actions_[i].get());
        // With children of 1 s and 4 s, t = 0.5 is 2 s: the short one gets 1 and is stopped, the
        // long one gets 0.5.
        const float local = (t >= 1.f || d <= 0.0) ? 1.f : static_cast<float>(std::min(1.0, now / d));
        actions_[i]->update(local);
        if (!target_) return;
        if (local >= 1.f) {
            finished_[i] = true;
            actions_[i]->stop();
            if (!target_) return;
        } else {
            all = false;
        }
    }
    done_ = all;
}

void Spawn::stop() {
    // finished_ is empty until the first start, so its size is checked before it is read.
    for (size_t i = 0; i < actions_.size(); ++i)
        if (i < finished_.size() && !finished_[i] && actions_[i]->isStarted()) actions_[i]->stop();
    ActionInterval::stop();
}

// ---- Repeat ------------------------------------------------------------------------------------

Repeat::Repeat(const Ptr<Action>& action, unsigned times) : ActionInterval(0.f), inner_(action), times_(times) {
    setDuration(clampedDuration(durationOf(action.get()) * times));
}

Ptr<Repeat> Repeat::create(const Ptr<Action>& action, unsigned times) {
    // Refused here because the methods below use inner_ without testing it.
    if (!action) {
        log("Repeat: null action");
        return nullptr;
    }
    return Ptr<Repeat>(new Repeat(action, times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    count_ = 0;
    done_ = times_ == 0;
    if (!done_) inner_->startWithTarget(target);
}

void Repeat::step(float dt) {
    if (done_ || !target_) return;
    advanceClock(dt);
    inner_->step(dt);
    // A new round takes its first step in the same tick. Rounds without length therefore all run
    // in one tick: a CallFunc repeated 5 times makes its 5 calls at once.
    while (target_ && inner_->isDone()) {
        inner_->stop();
        if (!target_) return;
        if (++count_ >= times_) {
            done_ = true;
            return;
        }
        inner_->startWithTarget(target_);
        inner_->step(dt);
    }
}

void Repeat::update(float t) {
    if (done_ || !target_) return;
    // Whole part: rounds completed; fraction: progress in the current one. With 4 rounds, t =
    // 0.625 gives 2.5, so two rounds are finished and the third is updated to 0.5.
    const double rounds = t >= 1.f ? double(times_) : double(t) * times_;
    while (target_ && count_ < times_ && rounds + kTimeEpsilon >= double(count_ + 1)) {
        inner_->update(1.f);
        if (!target_) return;
        inner_->stop();
        if (!target_) return;
        if (++count_ >= times_) {
            done_ = true;
            return;
        }
        inner_->startWithTarget(target_);
    }
    if (target_ && count_ < times_) inner_->update(static_cast<float>(rounds - count_));
}

void Repeat::stop() {
    if (!done_ && inner_->isStarted()) inner_->stop();
    ActionInterval::stop();
}

Ptr<RepeatForever> RepeatForever::create(const Ptr<Action>& action) {
    if (!action) {
        log("RepeatForever: null action");
        return nullptr;
    }
    return Ptr<RepeatForever>(new RepeatForever(action));
}

RepeatForever::RepeatForever(const Ptr<Action>& action) : ActionInterval(0.f), inner_(action) {
    setDuration(std::numeric_limits<float>::max());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    // The action's own clock is not advanced, so ActionInterval::isDone stays false for it.
    inner_->step(dt);
    if (!target_ || !inner_->isDone()) return;
    // Round over: the next one starts in this tick with its start state. A
    // round of no length goes once per tick, not endlessly.
    inner_->stop();
    if (!target_) return;
    inner_->startWithTarget(target_);
    if (target_ && durationOf(inner_.get()) > 0.0) inner_->step(dt);
}

void RepeatForever::stop() {
    if (inner_->isStarted()) inner_->stop();
    ActionInterval::stop();
}

// ---- instant actions ------------------------------------------------------------------------

Ptr<CallFunc> CallFunc::create(std::function<void()> fn) { return Ptr<CallFunc>(new CallFunc(std::move(fn))); }

void CallFunc::update(float) {
    if (!fn_) return;
    // A copy, in case the call drops the last reference to this action.
    std::function<void()> fn = fn_;
    // Held for the same reason: what hold_ refers to must live until the call returns.
    Ptr<const Ref> hold = hold_;
    fn();
}

Ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
    return Ptr<CallFuncN>(new CallFuncN(std::move(fn)));
}

void CallFuncN::update(float) {
    if (!fn_ || !target_) return;
    std::function<void(Node*)> fn = fn_;
    Ptr<const Ref> hold = hold_;
    // The call may take the node out of the tree, so a reference keeps it alive until fn returns.
    Ptr<Node> node(target_);
    fn(node.get());
}

Ptr<Show> Show::create() { return Ptr<Show>(new Show); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Ptr<Hide> Hide::create() { return Ptr<Hide>(new Hide); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

Ptr<ToggleVisibility> ToggleVisibility::create() { return Ptr<ToggleVisibility>(new ToggleVisibility); }
void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

Ptr<Place> Place::create(Vec2 position) { return Ptr<Place>(new Place(position)); }
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

Ptr<RemoveSelf> RemoveSelf::create(bool cleanup) { return Ptr<RemoveSelf>(new RemoveSelf(cleanup)); }
void RemoveSelf::update(float) {
    // The removal may stop this action and release the node, so nothing may use target_ after it.
    if (target_) target_->removeFromParent(cleanup_);
}

}  // namespace eng
