// The scene-graph node: a reference-counted element of the tree that every
// picture, label, layer and scene of the game is built from.
//
// Geometry. A node's position is the point of its parent's child space where
// the node's anchor lies. A child space has its origin at the parent's
// lower-left corner (content box), y grows upwards, units are window pixels.
// Scale (x and y apart; negative mirrors), rotation (degrees, positive is
// clockwise) and skew act about the anchor. Nodes that ignore the anchor for
// their position (layers and scenes) are placed by their lower-left corner but
// still scale and rotate about their anchor.
//
// Drawing order within a parent: z, then order of arrival.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "eng/ref.h"
#include "eng/types.h"

namespace eng {

class Action;
class RenderQueue;

inline constexpr int kNoTag = -1;

// Identifies a member call-back of one node, so that it can be unscheduled.
struct CallbackId {
    std::array<unsigned char, 2 * sizeof(void*)> bytes{};
    bool takesTime = false;
    bool operator==(const CallbackId& o) const { return bytes == o.bytes && takesTime == o.takesTime; }
    bool operator!=(const CallbackId& o) const { return !(*this == o); }

    template <class M>
    static CallbackId of(M method, bool takesTime) {
        static_assert(std::is_member_function_pointer<M>::value, "a member function");
        static_assert(sizeof(M) <= sizeof(std::array<unsigned char, 2 * sizeof(void*)>),
                      "member pointer too large");
        CallbackId id;
        std::memcpy(id.bytes.data(), &method, sizeof(M));
        id.takesTime = takesTime;
        return id;
    }
};

inline constexpr unsigned kRepeatForever = 0xffffffffu;

class Node : public Ref {
public:
    static Ptr<Node> create();
    Node();
    ~Node() override;

    // Second phase of creation; false means the node must not be used.
    virtual bool init();

    // Nodes alive in the process, of every kind: a scene that leaves and
    // comes back must come back to the same number (tests read it).
    static long liveCount() { return liveCount_; }

    // ---- tree ---------------------------------------------------------------
    // addChild without z uses the child's own z. A null node is refused with
    // a log line; a node that already has a parent, or one added below
    // itself, is a programming error (eng/debug_check.h).
    Node* addChild(Node* child);
    Node* addChild(Node* child, int z);
    Node* addChild(Node* child, int z, int tag);
    template <class T>
    T* addChild(const Ptr<T>& child) {
        addChild(static_cast<Node*>(child.get()));
        return child.get();
    }
    template <class T>
    T* addChild(const Ptr<T>& child, int z) {
        addChild(static_cast<Node*>(child.get()), z);
        return child.get();
    }
    template <class T>
    T* addChild(const Ptr<T>& child, int z, int tag) {
        addChild(static_cast<Node*>(child.get()), z, tag);
        return child.get();
    }

    // Removal with clean-up stops the subtree's actions and timers; without
    // it they are kept, so a node added again goes on. A null node or one
    // that is not a child is ignored.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    // A reordered child draws after the siblings of its new z.
    void reorderChild(Node* child, int z);

    // First child in child order with the tag, or null.
    Node* childByTag(int tag) const;
    // Children sorted by z, then by order of arrival.
    const std::vector<Ptr<Node>>& children() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Node* parent() const { return parent_; }

    // ---- properties -----------------------------------------------------------
    int zOrder() const { return z_; }
    // Changes the z; within a parent this is reorderChild.
    void setZOrder(int z);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    Vec2 position() const { return position_; }
    float positionX() const { return position_.x; }
    float positionY() const { return position_.y; }
    virtual void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    // Fractions of the content size; any value is allowed.
    Vec2 anchorPoint() const { return anchor_; }
    virtual void setAnchorPoint(Vec2 anchor);
    Vec2 anchorPointInPoints() const;

    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size size);

    // scale() is the x scale; the values read back exactly as set.
    float scale() const { return scaleX_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    virtual void setScale(float s);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);

    float rotation() const { return rotation_; }
    virtual void setRotation(float degrees);
    float skewX() const { return skewX_; }
    float skewY() const { return skewY_; }
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);

    // A hidden node hides its subtree and takes it out of touch hit tests.
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible);

    // Opacity and tint of this node only; they do not pass to children
    // (menus and menu items pass their opacity on themselves).
    uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(uint8_t opacity);
    Color3B color() const { return color_; }
    virtual void setColor(Color3B color);

    bool ignoresAnchorForPosition() const { return ignoreAnchorForPosition_; }
    void setIgnoreAnchorForPosition(bool ignore);

    // ---- transforms -----------------------------------------------------------
    Affine nodeToParentTransform() const;
    Affine parentToNodeTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;

    // Axis-aligned box of the content rectangle in the parent's space.
    Rect boundingBox() const;
    // The bounding box with its width divided by W/480 and its height by
    // H/320 (W, H the window size), mapped once more through this node's
    // transform to the parent.
    Rect designBoundingBox() const;

    // ---- life on stage ----------------------------------------------------------
    // A node runs while it is in the running scene; its actions and timers
    // only advance then.
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the actions and timers of this node and its subtree.
    virtual void cleanup();

    // ---- actions ----------------------------------------------------------------
    // Actions on one node are stepped in the order they were started.
    Action* runAction(const Ptr<Action>& action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* actionByTag(int tag) const;
    int numberOfRunningActions() const;

    // Pauses (resumes) this node's actions and timers. The pause is the
    // node's own: leaving and entering the stage does not change it.
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();
    bool isPaused() const { return paused_; }
    // Actions and timers advance only while this holds.
    bool isActive() const { return running_ && !paused_; }

    // ---- scheduling ---------------------------------------------------------------
    // The per-frame update; the time given is the tick's, which the game ignores.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // Interval timers on member call-backs, with or without the time argument.
    // A timer fires when the time accumulated since it last fired reaches its
    // interval, at most once per tick, and then starts again from zero.
    // Scheduling an already scheduled call-back only changes its interval.
    template <class T>
    void schedule(void (T::*method)(float), float interval, unsigned repeat = kRepeatForever,
                  float delay = 0.f) {
        T* self = static_cast<T*>(this);
        scheduleTimer(CallbackId::of(method, true), [self, method](float dt) { (self->*method)(dt); },
                      interval, repeat, delay);
    }
    template <class T>
    void schedule(void (T::*method)(), float interval, unsigned repeat = kRepeatForever,
                  float delay = 0.f) {
        T* self = static_cast<T*>(this);
        scheduleTimer(CallbackId::of(method, false), [self, method](float) { (self->*method)(); },
                      interval, repeat, delay);
    }
    // Fires once, when `delay` has passed.
    template <class M>
    void scheduleOnce(M method, float delay) {
        schedule(method, delay, 0u, 0.f);
    }
    template <class T>
    void unschedule(void (T::*method)(float)) {
        unscheduleTimer(CallbackId::of(method, true));
    }
    template <class T>
    void unschedule(void (T::*method)()) {
        unscheduleTimer(CallbackId::of(method, false));
    }
    template <class T>
    bool isScheduled(void (T::*method)(float)) const {
        return isTimerScheduled(CallbackId::of(method, true));
    }
    template <class T>
    bool isScheduled(void (T::*method)()) const {
        return isTimerScheduled(CallbackId::of(method, false));
    }
    void unscheduleAllSelectors();

    // `repeat` counts the firings after the first (0: fire once).
    void scheduleTimer(const CallbackId& id, std::function<void(float)> fn, float interval,
                       unsigned repeat, float delay);
    void unscheduleTimer(const CallbackId& id);
    bool isTimerScheduled(const CallbackId& id) const;

    // ---- drawing ------------------------------------------------------------------
    // Visits the subtree in drawing order: children below z 0, this node,
    // then the others. `parentToWorld` maps the parent's space to the window.
    virtual void visit(RenderQueue& queue, const Affine& parentToWorld);
    // Draws this node alone; `nodeToWorld` maps its space to the window.
    virtual void draw(RenderQueue& queue, const Affine& nodeToWorld);

    // Order of arrival among siblings (set when added or reordered).
    uint64_t orderOfArrival() const { return arrival_; }

    // A horizontal squeeze about the anchor that only the drawing sees (not
    // the transforms, hit tests or bounding box): the orbit-camera turn.
    float orbitScaleX() const { return orbitScaleX_; }
    void setOrbitScaleX(float f) { orbitScaleX_ = f; }

protected:
    void sortChildrenIfNeeded() const;

private:
    Node* parent_ = nullptr;
    mutable std::vector<Ptr<Node>> children_;
    mutable bool childrenDirty_ = false;
    int z_ = 0;
    int tag_ = kNoTag;
    uint64_t arrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    float skewX_ = 0.f, skewY_ = 0.f;
    bool visible_ = true;
    bool ignoreAnchorForPosition_ = false;
    bool running_ = false;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool paused_ = false;
    float orbitScaleX_ = 1.f;

    // Bookkeeping of the managers, so that queries and clean-up of nodes
    // without actions or timers cost nothing.
    friend class ActionManager;
    friend class Scheduler;
    static long liveCount_;
    int actionCount_ = 0;
    int timerCount_ = 0;
    bool updateScheduled_ = false;
};

}  // namespace eng
