// The engine's actions. Every factory returns a Ptr; run one with
// node->runAction(...). Timing rules: see action.h.
//
// Relative actions (MoveBy, JumpBy, RotateBy, ScaleBy, SkewBy) stack: two of
// them on one node at once add up (scales multiply), because each applies
// its change on top of whatever else moved the node meanwhile. Absolute
// actions (…To) end exactly on their target.
//
// Containers: a Sequence starts its next action in the same tick in which
// the previous one ends (so a call-back fires in the tick in which its time
// is reached); a Spawn runs its actions side by side and ends with the
// longest; Repeat and RepeatForever restart their action in the tick it
// ends. A call-back may remove its own node, start actions on it or change
// the scene.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "eng/action.h"
#include "eng/node.h"
#include "eng/types.h"

namespace eng {

// ---- moves ----------------------------------------------------------------------------

class MoveBy : public ActionInterval {
public:
    static Ptr<MoveBy> create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy(float d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
    Vec2 delta_;
    Vec2 start_, last_;
};

class MoveTo : public ActionInterval {
public:
    static Ptr<MoveTo> create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo(float d, Vec2 to) : ActionInterval(d), to_(to) {}
    Vec2 to_, start_;
};

// Hops along a parabola: `jumps` arcs of `height` while moving by `delta`.
class JumpBy : public ActionInterval {
public:
    static Ptr<JumpBy> create(float duration, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy(float d, Vec2 delta, float height, int jumps)
        : ActionInterval(d), delta_(delta), height_(height), jumps_(jumps) {}
    Vec2 offset(float t) const;
    Vec2 delta_;
    float height_;
    int jumps_;
    Vec2 start_, last_;
};

class JumpTo : public JumpBy {
public:
    static Ptr<JumpTo> create(float duration, Vec2 position, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpTo(float d, Vec2 to, float height, int jumps) : JumpBy(d, Vec2(), height, jumps), to_(to) {}
    Vec2 to_;
};

// ---- scale, rotation, skew -------------------------------------------------------------

class ScaleTo : public ActionInterval {
public:
    static Ptr<ScaleTo> create(float duration, float scale);
    static Ptr<ScaleTo> create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float d, float sx, float sy) : ActionInterval(d), endX_(sx), endY_(sy) {}
    float endX_, endY_;
    float startX_ = 1.f, startY_ = 1.f;
};

// Multiplies the scale by the factors over the duration.
class ScaleBy : public ActionInterval {
public:
    static Ptr<ScaleBy> create(float duration, float factor);
    static Ptr<ScaleBy> create(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleBy(float d, float fx, float fy) : ActionInterval(d), fx_(fx), fy_(fy) {}
    float fx_, fy_;
    float startX_ = 1.f, startY_ = 1.f, lastX_ = 1.f, lastY_ = 1.f;
};

// Turns the shorter way round to the angle (degrees, clockwise).
class RotateTo : public ActionInterval {
public:
    static Ptr<RotateTo> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo(float d, float to) : ActionInterval(d), to_(to) {}
    float to_;
    float start_ = 0.f, diff_ = 0.f;
};

class RotateBy : public ActionInterval {
public:
    static Ptr<RotateBy> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy(float d, float by) : ActionInterval(d), by_(by) {}
    float by_;
    float start_ = 0.f, last_ = 0.f;
};

class SkewTo : public ActionInterval {
public:
    static Ptr<SkewTo> create(float duration, float skewX, float skewY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    SkewTo(float d, float sx, float sy) : ActionInterval(d), endX_(sx), endY_(sy) {}
    float endX_, endY_;
    float startX_ = 0.f, startY_ = 0.f;
};

class SkewBy : public ActionInterval {
public:
    static Ptr<SkewBy> create(float duration, float deltaX, float deltaY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    SkewBy(float d, float dx, float dy) : ActionInterval(d), dx_(dx), dy_(dy) {}
    float dx_, dy_;
    float startX_ = 0.f, startY_ = 0.f, lastX_ = 0.f, lastY_ = 0.f;
};

// ---- opacity, colour, visibility -------------------------------------------------------

// From 0 to 255.
class FadeIn : public ActionInterval {
public:
    static Ptr<FadeIn> create(float duration);
    void update(float t) override;

protected:
    explicit FadeIn(float d) : ActionInterval(d) {}
};

// From 255 to 0.
class FadeOut : public ActionInterval {
public:
    static Ptr<FadeOut> create(float duration);
    void update(float t) override;

protected:
    explicit FadeOut(float d) : ActionInterval(d) {}
};

// From the current opacity to `opacity`.
class FadeTo : public ActionInterval {
public:
    static Ptr<FadeTo> create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float d, uint8_t to) : ActionInterval(d), to_(to) {}
    uint8_t to_;
    uint8_t start_ = 255;
};

class TintTo : public ActionInterval {
public:
    static Ptr<TintTo> create(float duration, uint8_t r, uint8_t g, uint8_t b);
    static Ptr<TintTo> create(float duration, Color3B color) { return create(duration, color.r, color.g, color.b); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo(float d, Color3B to) : ActionInterval(d), to_(to) {}
    Color3B to_, start_;
};

// Adds signed amounts to the colour channels (clamped to 0–255).
class TintBy : public ActionInterval {
public:
    static Ptr<TintBy> create(float duration, int16_t dr, int16_t dg, int16_t db);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintBy(float d, int16_t dr, int16_t dg, int16_t db) : ActionInterval(d), dr_(dr), dg_(dg), db_(db) {}
    int16_t dr_, dg_, db_;
    Color3B start_;
};

// Hides and shows the node `times` times; at its end (or when stopped) the
// node gets back the visibility it had when the blink started.
class Blink : public ActionInterval {
public:
    static Ptr<Blink> create(float duration, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    Blink(float d, unsigned times) : ActionInterval(d), times_(times) {}
    unsigned times_;
    bool originalVisible_ = true;
};

// A turn about the vertical axis seen through a camera orbiting the node:
// the apparent width follows the cosine of the orbit angle (angleZ +
// deltaAngleZ·t, degrees). With no 3D camera only the drawing is squeezed
// (Node::orbitScaleX); the radius and the x angles are kept but not used.
// A turn by a whole number of rounds ends as it started.
class OrbitCamera : public ActionInterval {
public:
    static Ptr<OrbitCamera> create(float duration, float radius, float deltaRadius, float angleZ,
                                   float deltaAngleZ, float angleX, float deltaAngleX);
    void update(float t) override;

protected:
    OrbitCamera(float d, float radius, float deltaRadius, float angleZ, float deltaAngleZ, float angleX,
                float deltaAngleX)
        : ActionInterval(d), radius_(radius), deltaRadius_(deltaRadius), angleZ_(angleZ),
          deltaAngleZ_(deltaAngleZ), angleX_(angleX), deltaAngleX_(deltaAngleX) {}
    float radius_, deltaRadius_, angleZ_, deltaAngleZ_, angleX_, deltaAngleX_;
};

class DelayTime : public ActionInterval {
public:
    static Ptr<DelayTime> create(float duration);
    void update(float) override {}

protected:
    explicit DelayTime(float d) : ActionInterval(d) {}
};

// ---- easing ---------------------------------------------------------------------------

// Runs an inner action on an eased clock.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* inner() const { return inner_.get(); }
    // The eased progress for t in [0, 1].
    virtual float ease(float t) const = 0;

protected:
    explicit ActionEase(const Ptr<ActionInterval>& inner);
    Ptr<ActionInterval> inner_;
};

// t^rate.
class EaseIn : public ActionEase {
public:
    static Ptr<EaseIn> create(const Ptr<ActionInterval>& action, float rate);
    float ease(float t) const override;

protected:
    EaseIn(const Ptr<ActionInterval>& a, float rate) : ActionEase(a), rate_(rate) {}
    float rate_;
};

// t^(1/rate).
class EaseOut : public ActionEase {
public:
    static Ptr<EaseOut> create(const Ptr<ActionInterval>& action, float rate);
    float ease(float t) const override;

protected:
    EaseOut(const Ptr<ActionInterval>& a, float rate) : ActionEase(a), rate_(rate) {}
    float rate_;
};

// 0.5·(2t)^rate below one half, else 1 − 0.5·(2 − 2t)^rate.
class EaseInOut : public ActionEase {
public:
    static Ptr<EaseInOut> create(const Ptr<ActionInterval>& action, float rate);
    float ease(float t) const override;

protected:
    EaseInOut(const Ptr<ActionInterval>& a, float rate) : ActionEase(a), rate_(rate) {}
    float rate_;
};

// ---- containers ---------------------------------------------------------------------------

namespace detail {
inline Ptr<Action> toAction(Action* a) { return Ptr<Action>(a); }
inline Ptr<Action> toAction(std::nullptr_t) { return nullptr; }
template <class T>
Ptr<Action> toAction(const Ptr<T>& a) {
    return Ptr<Action>(a.get());
}
}  // namespace detail

// One action after the other. Null entries are skipped.
class Sequence : public ActionInterval {
public:
    static Ptr<Sequence> create(const std::vector<Ptr<Action>>& actions);
    static Ptr<Sequence> create(std::initializer_list<Ptr<Action>> actions) {
        return create(std::vector<Ptr<Action>>(actions));
    }
    template <class... A>
    static Ptr<Sequence> create(const A&... actions) {
        return create(std::vector<Ptr<Action>>{detail::toAction(actions)...});
    }
    static Ptr<Sequence> createWithTwoActions(const Ptr<Action>& a, const Ptr<Action>& b) {
        return create(std::vector<Ptr<Action>>{a, b});
    }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    void stop() override;
    bool isDone() const override { return done_; }

protected:
    explicit Sequence(std::vector<Ptr<Action>> actions);
    bool advance();  // starts the next action; false at the end
    std::vector<Ptr<Action>> actions_;
    size_t index_ = 0;
    double childStart_ = 0.0;  // for update(): when the current action began
    bool done_ = false;
};

// Actions side by side; done when all are. Null entries are skipped.
class Spawn : public ActionInterval {
public:
    static Ptr<Spawn> create(const std::vector<Ptr<Action>>& actions);
    static Ptr<Spawn> create(std::initializer_list<Ptr<Action>> actions) {
        return create(std::vector<Ptr<Action>>(actions));
    }
    template <class... A>
    static Ptr<Spawn> create(const A&... actions) {
        return create(std::vector<Ptr<Action>>{detail::toAction(actions)...});
    }
    static Ptr<Spawn> createWithTwoActions(const Ptr<Action>& a, const Ptr<Action>& b) {
        return create(std::vector<Ptr<Action>>{a, b});
    }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    void stop() override;
    bool isDone() const override { return done_; }

protected:
    explicit Spawn(std::vector<Ptr<Action>> actions);
    std::vector<Ptr<Action>> actions_;
    std::vector<bool> finished_;
    bool done_ = false;
};

// The action `times` times in a row.
class Repeat : public ActionInterval {
public:
    static Ptr<Repeat> create(const Ptr<Action>& action, unsigned times);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    void stop() override;
    bool isDone() const override { return done_; }

protected:
    Repeat(const Ptr<Action>& action, unsigned times);
    Ptr<Action> inner_;
    unsigned times_;
    unsigned count_ = 0;
    bool done_ = false;
};

// The action again and again; never done (stop it or its node).
class RepeatForever : public ActionInterval {
public:
    static Ptr<RepeatForever> create(const Ptr<Action>& action);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }
    Action* inner() const { return inner_.get(); }

protected:
    explicit RepeatForever(const Ptr<Action>& action);
    Ptr<Action> inner_;
};

// ---- instant actions ------------------------------------------------------------------------

// Calls a function, or a member of a target object without arguments. A
// target derived from Ref is kept alive as long as the action.
class CallFunc : public ActionInstant {
public:
    static Ptr<CallFunc> create(std::function<void()> fn);
    template <class T, class C>
    static Ptr<CallFunc> create(T* target, void (C::*method)()) {
        C* t = static_cast<C*>(target);
        Ptr<CallFunc> a = create([t, method] { (t->*method)(); });
        if constexpr (std::is_base_of<Ref, T>::value) a->hold_ = static_cast<const Ref*>(target);
        return a;
    }
    void update(float t) override;

protected:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
    Ptr<const Ref> hold_;
};

// Calls a function or member with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static Ptr<CallFuncN> create(std::function<void(Node*)> fn);
    template <class T, class C, class Arg>
    static Ptr<CallFuncN> create(T* target, void (C::*method)(Arg*)) {
        static_assert(std::is_base_of<Arg, Node>::value, "the call-back takes the node as Node* or Ref*");
        C* t = static_cast<C*>(target);
        Ptr<CallFuncN> a = create([t, method](Node* n) { (t->*method)(n); });
        if constexpr (std::is_base_of<Ref, T>::value) a->hold_ = static_cast<const Ref*>(target);
        return a;
    }
    void update(float t) override;

protected:
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    std::function<void(Node*)> fn_;
    Ptr<const Ref> hold_;
};

class Show : public ActionInstant {
public:
    static Ptr<Show> create();
    void update(float t) override;

protected:
    Show() = default;
};

class Hide : public ActionInstant {
public:
    static Ptr<Hide> create();
    void update(float t) override;

protected:
    Hide() = default;
};

class ToggleVisibility : public ActionInstant {
public:
    static Ptr<ToggleVisibility> create();
    void update(float t) override;

protected:
    ToggleVisibility() = default;
};

class Place : public ActionInstant {
public:
    static Ptr<Place> create(Vec2 position);
    void update(float t) override;

protected:
    explicit Place(Vec2 p) : position_(p) {}
    Vec2 position_;
};

// Removes the node from its parent (with clean-up unless told otherwise).
class RemoveSelf : public ActionInstant {
public:
    static Ptr<RemoveSelf> create(bool cleanup = true);
    void update(float t) override;

protected:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    bool cleanup_;
};

}  // namespace eng
