/*
 * Implements the scene tree: ownership and order of children, transforms, entering and leaving the
 * stage, and drawing. A parent owns its children through counted pointers, while parent_ is a bare
 * back pointer that is cleared when the link ends. Changes to order only mark the list dirty, and
 * it is sorted when next needed. Actions and timers live in the director's managers, and the
 * counts kept on the node let it skip calls that would find nothing. Drawing walks down from
 * visit, passing the combined transform along.
 */
#include "eng/node.h"

#include <algorithm>
#include <cmath>

#include "eng/action.h"
#include "eng/action_manager.h"
#include "eng/debug_check.h"
#include "eng/director.h"
#include "eng/log.h"
#include "eng/scheduler.h"

namespace eng {

namespace {

// Breaks ties between children of equal z. std::sort does not keep the order of equal elements, so
// without it siblings could swap places.
uint64_t nextArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

}  // namespace

Ptr<Node> Node::create() {
    Ptr<Node> n(new Node);
    if (!n->init()) return nullptr;
    return n;
}

long Node::liveCount_ = 0;

Node::Node() { ++liveCount_; }

Node::~Node() {
    --liveCount_;
    // Actions and timers point at this node without holding it.
    Director& d = Director::instance();
    if (actionCount_ > 0) d.actionManager().removeAllActionsFromTarget(this);
    if (timerCount_ > 0 || updateScheduled_) d.scheduler().unscheduleAllForTarget(this);
    // A child may outlive this node if someone else holds it, and must not keep a pointer to a
    // dead parent.
    for (const Ptr<Node>& c : children_) c->parent_ = nullptr;
}

bool Node::init() { return true; }

// ---- tree -------------------------------------------------------------------------

Node* Node::addChild(Node* child) { return child ? addChild(child, child->z_, child->tag_) : addChild(child, 0); }

Node* Node::addChild(Node* child, int z) { return addChild(child, z, child ? child->tag_ : kNoTag); }

Node* Node::addChild(Node* child, int z, int tag) {
    if (!child) {
        log("addChild: null child refused");
        return nullptr;
    }
    if (child->parent_) {
        MB_DEBUG_FAIL("addChild: the child already has a parent; refused");
        return child;
    }
    // Walks from here to the root. A loop in the tree would make nodeToWorldTransform and similar
    // climbs run forever.
    for (const Node* p = this; p; p = p->parent_)
        if (p == child) {
            MB_DEBUG_FAIL("addChild: a node cannot be added below itself; refused");
            return child;
        }
    children_.push_back(Ptr<Node>(child));
    child->parent_ = this;
    child->z_ = z;
    child->tag_ = tag;
    child->arrival_ = nextArrival();
    childrenDirty_ = true;
    // A child joining a running parent enters at once, after its parent, z and tag are set, so its
    // onEnter can rely on them.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
    return child;
}

void Node::removeChild(Node* child, bool cleanupChild) {
    if (!child || child->parent_ != this) return;
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const Ptr<Node>& c) { return c.get() == child; });
    if (it == children_.end()) return;
    // The list may hold the last reference, so this one keeps the child alive through its
    // callbacks and the erase.
    Ptr<Node> keep(child);
    // The callbacks run while the child is still linked, so they can still reach the parent.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanupChild) child->cleanup();
    // onExit may have changed the children: search again.
    it = std::find_if(children_.begin(), children_.end(),
                      [child](const Ptr<Node>& c) { return c.get() == child; });
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
    if (Node* c = childByTag(tag)) removeChild(c, cleanupChild);
}

void Node::removeAllChildren(bool cleanupChildren) {
    std::vector<Ptr<Node>> old;
    // Takes the list away first, so callbacks that add or remove children cannot disturb the loop.
    old.swap(children_);
    for (const Ptr<Node>& c : old) {
        if (c->running_) {
            c->onExitTransitionDidStart();
            c->onExit();
        }
        if (cleanupChildren) c->cleanup();
        c->parent_ = nullptr;
    }
    childrenDirty_ = false;
}

void Node::removeFromParent(bool cleanupSelf) {
    if (parent_) parent_->removeChild(this, cleanupSelf);
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) return;
    child->z_ = z;
    // A new arrival number puts the child after its siblings of the same z. With A, B, C at z 0,
    // reordering A to 0 gives B, C, A.
    child->arrival_ = nextArrival();
    childrenDirty_ = true;
}

void Node::setZOrder(int z) {
    if (parent_)
        parent_->reorderChild(this, z);
    else
        z_ = z;
}

Node* Node::childByTag(int tag) const {
    // Sorting first makes the result definite when tags repeat: the lowest z wins, then the
    // earliest arrival.
    sortChildrenIfNeeded();
    for (const Ptr<Node>& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

const std::vector<Ptr<Node>>& Node::children() const {
    // The caller gets the live list, so adding or removing children while walking it would break
    // the walk.
    sortChildrenIfNeeded();
    return children_;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    std::sort(children_.begin(), children_.end(), [](const Ptr<Node>& a, const Ptr<Node>& b) {
        if (a->z_ != b->z_) return a->z_ < b->z_;
        return a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

// ---- properties -------------------------------------------------------------------

void Node::setPosition(Vec2 p) { position_ = p; }
void Node::setAnchorPoint(Vec2 anchor) { anchor_ = anchor; }
Vec2 Node::anchorPointInPoints() const {
    // The anchor is a fraction of the size: (0.5, 0.5) on 200 by 100 gives (100, 50).
    return Vec2(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
}
void Node::setContentSize(Size size) { contentSize_ = size; }
void Node::setScale(float s) {
    setScaleX(s);
    setScaleY(s);
}
void Node::setScale(float sx, float sy) {
    setScaleX(sx);
    setScaleY(sy);
}
void Node::setScaleX(float sx) { scaleX_ = sx; }
void Node::setScaleY(float sy) { scaleY_ = sy; }
void Node::setRotation(float degrees) { rotation_ = degrees; }
void Node::setSkewX(float degrees) { skewX_ = degrees; }
void Node::setSkewY(float degrees) { skewY_ = degrees; }
void Node::setVisible(bool visible) { visible_ = visible; }
void Node::setOpacity(uint8_t opacity) { opacity_ = opacity; }
void Node::setColor(Color3B color) { color_ = color; }
void Node::setIgnoreAnchorForPosition(bool ignore) { ignoreAnchorForPosition_ = ignore; }

// ---- transforms -------------------------------------------------------------------

Affine Node::nodeToParentTransform() const {
    // Linear part: skew first, then scale, then the clockwise rotation.
    float s, c;
    sinCosDegrees(rotation_, s, c);
    const float tkx = skewX_ == 0.f ? 0.f : std::tan(skewX_ * 3.14159265358979323846f / 180.f);
    const float tky = skewY_ == 0.f ? 0.f : std::tan(skewY_ * 3.14159265358979323846f / 180.f);
    Affine m;
    m.a = c * scaleX_ + s * scaleY_ * tky;
    m.c = c * scaleX_ * tkx + s * scaleY_;
    m.b = -s * scaleX_ + c * scaleY_ * tky;
    m.d = -s * scaleX_ * tkx + c * scaleY_;
    // The anchor stays put: at the position, or (for nodes placed by their
    // lower-left corner) at position + anchor.
    const Vec2 ap = anchorPointInPoints();
    Vec2 at = position_;
    if (ignoreAnchorForPosition_) at += ap;
    // Chooses the shift that lands the anchor on at. With size 100 by 100, a centre anchor, scale
    // 2 and position (10, 20), tx is 10 - 100 = -90, so the anchor's x of 50 maps to 2 * 50 - 90 =
    // 10.
    m.tx = at.x - (m.a * ap.x + m.c * ap.y);
    m.ty = at.y - (m.b * ap.x + m.d * ap.y);
    return m;
}

Affine Node::parentToNodeTransform() const { return nodeToParentTransform().inverse(); }

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // Parents go on the left, so a point passes through the innermost transform first and the
    // root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
    return t;
}

Affine Node::worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return worldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Rect Node::designBoundingBox() const {
    const Size win = Director::instance().winSize();
    Rect r = boundingBox();
    if (win.width > 0.f) r.size.width /= win.width / 480.f;
    if (win.height > 0.f) r.size.height /= win.height / 320.f;
    return nodeToParentTransform().applyToRect(r);
}

// ---- life on stage ----------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so a child added by one of their callbacks enters through
    // addChild.
    running_ = true;
    sortChildrenIfNeeded();
    // The copy keeps the loop valid and the children alive while callbacks change the tree. The
    // tests below pass over a child that was removed or has already entered.
    const std::vector<Ptr<Node>> kids = children_;
    for (const Ptr<Node>& c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    const std::vector<Ptr<Node>> kids = children_;
    for (const Ptr<Node>& c : kids)
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    const std::vector<Ptr<Node>> kids = children_;
    for (const Ptr<Node>& c : kids)
        if (c->parent_ == this) c->onExitTransitionDidStart();
}

void Node::onExit() {
    // Cleared first, so a child added during the exit callbacks is not entered on a stage being
    // left.
    running_ = false;
    const std::vector<Ptr<Node>> kids = children_;
    for (const Ptr<Node>& c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    unscheduleUpdate();
    // Reaches the whole subtree whether or not it is running, since actions and timers can belong
    // to nodes off stage.
    const std::vector<Ptr<Node>> kids = children_;
    for (const Ptr<Node>& c : kids) c->cleanup();
}

// ---- actions ----------------------------------------------------------------------

Action* Node::runAction(const Ptr<Action>& action) {
    if (!action) return nullptr;
    Director::instance().actionManager().addAction(action, this);
    // The bare pointer gives no ownership; hold a Ptr to use the action after it may have ended.
    return action.get();
}

void Node::stopAllActions() {
    if (actionCount_ > 0) Director::instance().actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // Ignores an action that runs on another node, so one node cannot stop another's by mistake.
    if (action && action->target() == this) Director::instance().actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) { Director::instance().actionManager().removeActionByTag(tag, this); }

Action* Node::actionByTag(int tag) const { return Director::instance().actionManager().actionByTag(tag, this); }

int Node::numberOfRunningActions() const { return actionCount_; }

// Marks this node alone; children carry their own flag and are not paused by it.
void Node::pauseSchedulerAndActions() { paused_ = true; }

void Node::resumeSchedulerAndActions() { paused_ = false; }

// ---- scheduling -------------------------------------------------------------------

void Node::scheduleUpdate() { Director::instance().scheduler().scheduleUpdate(this); }

void Node::unscheduleUpdate() {
    if (updateScheduled_) Director::instance().scheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::unscheduleAllSelectors() {
    if (timerCount_ > 0) Director::instance().scheduler().unscheduleAllTimers(this);
}

void Node::scheduleTimer(const CallbackId& id, std::function<void(float)> fn, float interval, unsigned repeat,
                         float delay) {
    Director::instance().scheduler().scheduleTimer(this, id, std::move(fn), interval, repeat, delay);
}

void Node::unscheduleTimer(const CallbackId& id) {
    if (timerCount_ > 0) Director::instance().scheduler().unscheduleTimer(this, id);
}

bool Node::isTimerScheduled(const CallbackId& id) const {
    return timerCount_ > 0 && Director::instance().scheduler().isTimerScheduled(this, id);
}

// ---- drawing ----------------------------------------------------------------------

void Node::visit(RenderQueue& queue, const Affine& parentToWorld) {
    // Hiding a node hides its whole subtree, as the children are not visited either.
    if (!visible_) return;
    Affine world = parentToWorld.concat(nodeToParentTransform());
    if (orbitScaleX_ != 1.f) {
        const Vec2 ap = anchorPointInPoints();
        // Narrows the node about its anchor. With a factor of 0.5 and the anchor at x 40, x 40
        // stays at 20 + 20 = 40 while x 0 moves to 20. Children are squeezed too, but
        // nodeToParentTransform leaves this out, so hit tests do not see it.
        const Affine squeeze{orbitScaleX_, 0.f, 0.f, 1.f, ap.x * (1.f - orbitScaleX_), 0.f};
        world = world.concat(squeeze);
    }
    sortChildrenIfNeeded();
    size_t i = 0;
    const size_t n = children_.size();
    // Children with negative z are drawn behind this node, the others in front. The count was
    // taken beforehand, so drawing must not add or remove children here.
    for (; i < n && children_[i]->z_ < 0; ++i) children_[i]->visit(queue, world);
    draw(queue, world);
    for (; i < n; ++i) children_[i]->visit(queue, world);
}

void Node::draw(RenderQueue&, const Affine&) {}

}  // namespace eng
