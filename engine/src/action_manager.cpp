#include "eng/action_manager.h"

#include "eng/debug_check.h"
#include "eng/node.h"

namespace eng {

ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::addAction(const Ptr<Action>& action, Node* target) {
    if (!action) return;
    if (!target) {
        MB_DEBUG_FAIL("runAction: an action needs a target; refused");
        return;
    }
    if (action->isScheduled()) {
        MB_DEBUG_FAIL("runAction: the action already runs; refused");
        return;
    }
    action->setScheduled(true);
    entries_.push_back(Entry{action, target, tick_});
    ++target->actionCount_;
    action->startWithTarget(target);
}

// Drops one entry; stops its action unless it is already stopped.
void ActionManager::release(Entry& e) {
    Ptr<Action> a = std::move(e.action);
    e.action = nullptr;
    --e.target->actionCount_;
    e.target = nullptr;
    ++dead_;
    a->setScheduled(false);
    if (a->isStarted()) a->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->isScheduled()) return;
    for (Entry& e : entries_)
        if (e.action.get() == action) {
            release(e);
            break;
        }
    if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (!target || target->actionCount_ == 0) return;
    for (Entry& e : entries_)
        if (e.target == target && e.action->tag() == tag) {
            release(e);
            break;
        }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (!target) return;
    for (size_t i = 0; i < entries_.size() && target->actionCount_ > 0; ++i)
        if (entries_[i].target == target) release(entries_[i]);
    if (!updating_) compact();
}

void ActionManager::removeAllActions() {
    // Index loop: stopping an action may release nodes that remove their own.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].action) release(entries_[i]);
    if (!updating_) compact();
}

Action* ActionManager::actionByTag(int tag, const Node* target) const {
    if (!target || target->actionCount_ == 0) return nullptr;
    for (const Entry& e : entries_)
        if (e.target == target && e.action->tag() == tag) return e.action.get();
    return nullptr;
}

int ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    return target ? target->actionCount_ : 0;
}

int ActionManager::totalActions() const { return static_cast<int>(entries_.size() - dead_); }

void ActionManager::update(float dt, uint64_t tick) {
    tick_ = tick;
    const bool nested = updating_;
    updating_ = true;
    // Entries appended during this loop were born in this tick and wait.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!entries_[i].action || entries_[i].born >= tick) continue;
        if (!entries_[i].target->isActive()) continue;
        // Both stay alive for the whole step, even if a call-back removes
        // the node from the tree or stops the action.
        Ptr<Action> action = entries_[i].action;
        Ptr<Node> target(entries_[i].target);
        action->step(dt);
        // The vector may have grown: index again.
        Entry& e = entries_[i];
        if (e.action == action && action->isDone()) release(e);
    }
    updating_ = nested;
    if (!updating_) compact();
}

void ActionManager::compact() {
    if (dead_ == 0) return;
    size_t j = 0;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].action) {
            if (i != j) entries_[j] = std::move(entries_[i]);
            ++j;
        }
    entries_.resize(j);
    dead_ = 0;
}

}  // namespace eng
