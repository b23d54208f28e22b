// Runs the actions of all nodes. Actions are stepped in the order they were
// started, across all nodes; an action started during a tick is first stepped
// in the next tick. A node's actions only advance while the node is in the
// running scene and not paused.
#pragma once

#include <cstdint>
#include <vector>

#include "eng/action.h"
#include "eng/ref.h"

namespace eng {

class Node;

class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    // Starts `action` on `target`. No action does nothing; no target, or an
    // action that already runs, is a programming error (eng/debug_check.h).
    void addAction(const Ptr<Action>& action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* actionByTag(int tag, const Node* target) const;
    int numberOfRunningActionsInTarget(const Node* target) const;
    // All running actions (entries not yet stepped included).
    int totalActions() const;

    // One tick: steps every action whose target runs and is not paused.
    void update(float dt, uint64_t tick);
    // Actions started from now on are stamped with this tick.
    void setCurrentTick(uint64_t tick) { tick_ = tick; }

private:
    struct Entry {
        Ptr<Action> action;  // null once removed
        Node* target = nullptr;
        uint64_t born = 0;
    };
    void release(Entry& e);
    void compact();

    std::vector<Entry> entries_;
    size_t dead_ = 0;
    uint64_t tick_ = 0;
    bool updating_ = false;
};

}  // namespace eng
