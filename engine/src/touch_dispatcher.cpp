/*
 * Routes touches and the back key to registered menus and layers. Every touch phase runs through
 * dispatch, which updates the known fingers, offers each new one to the menus in the order they
 * were added, and gives those no menu took to all layers. A menu that takes a finger is remembered
 * in claims_ and alone receives its later moves and its end. The lists hold plain pointers, so an
 * object has to be removed before it is destroyed.
 */
#include "eng/touch_dispatcher.h"

#include <algorithm>

#include "eng/director.h"
#include "eng/layer.h"
#include "eng/menu.h"
#include "eng/scene.h"

namespace eng {

namespace {

// Null and repeats are ignored, so an object added twice is still called once per event, and one
// removal is enough.
template <class T>
void addOnce(std::vector<T*>& v, T* x) {
    if (x && std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
}

// Compares as Layer pointers, which lets forget search the menu list with nothing but a Layer
// address.
template <class T>
void removeFrom(std::vector<T*>& v, const Layer* x) {
    v.erase(std::remove_if(v.begin(), v.end(), [x](T* e) { return static_cast<const Layer*>(e) == x; }), v.end());
}

const Node* rootOf(const Node* n) {
    while (n && n->parent()) n = n->parent();
    return n;
}

}  // namespace

void TouchDispatcher::addLayer(Layer* layer) { addOnce(layers_, layer); }
void TouchDispatcher::removeLayer(Layer* layer) { removeFrom(layers_, layer); }

void TouchDispatcher::addMenu(Menu* menu) { addOnce(menus_, menu); }

// Also lets go of the menu's fingers, or the next move would call a removed menu. Those fingers
// stay in touches_, so their later moves go to the layers.
void TouchDispatcher::removeMenu(Menu* menu) {
    removeFrom(menus_, menu);
    for (auto it = claims_.begin(); it != claims_.end();)
        it = it->second == menu ? claims_.erase(it) : std::next(it);
}

void TouchDispatcher::addBackKeyHandler(Layer* layer) { addOnce(backKey_, layer); }
void TouchDispatcher::removeBackKeyHandler(Layer* layer) { removeFrom(backKey_, layer); }

// Clears every trace of a layer by address alone, so the caller need not know whether it was a
// menu, a touch layer or a back key handler.
void TouchDispatcher::forget(const Layer* layer) {
    removeFrom(layers_, layer);
    removeFrom(menus_, layer);
    removeFrom(backKey_, layer);
    for (auto it = claims_.begin(); it != claims_.end();)
        it = static_cast<const Layer*>(it->second) == layer ? claims_.erase(it) : std::next(it);
}

bool TouchDispatcher::isLayerRegistered(const Layer* layer) const {
    return std::find(layers_.begin(), layers_.end(), layer) != layers_.end();
}

bool TouchDispatcher::isMenuRegistered(const Menu* menu) const {
    return std::find(menus_.begin(), menus_.end(), menu) != menus_.end();
}

// Menus get no cancel call. Fingers still down become unknown, so their moves and ends are ignored
// until they begin again.
void TouchDispatcher::reset() {
    layers_.clear();
    menus_.clear();
    backKey_.clear();
    touches_.clear();
    claims_.clear();
}

bool TouchDispatcher::blocked() const {
    const Director& d = Director::instance();
    return !d.runningScene() || d.isInTransition();
}

void TouchDispatcher::touchesBegan(const std::vector<RawTouch>& t) { dispatch(Phase::Began, t); }
void TouchDispatcher::touchesMoved(const std::vector<RawTouch>& t) { dispatch(Phase::Moved, t); }
void TouchDispatcher::touchesEnded(const std::vector<RawTouch>& t) { dispatch(Phase::Ended, t); }
void TouchDispatcher::touchesCancelled(const std::vector<RawTouch>& t) { dispatch(Phase::Cancelled, t); }

// Example: fingers 1 and 2 begin and a menu takes 1, so the layers receive a set with only 2. When
// both move, the menu gets 1 and the layers get 2.
void TouchDispatcher::dispatch(Phase phase, const std::vector<RawTouch>& raw) {
    // Bring the fingers up to date (also while blocked, so that the previous
    // locations stay right); collect this event's ids in order.
    std::map<int, Touch*> event;
    for (const RawTouch& r : raw) {
        if (phase == Phase::Began) {
            auto claim = claims_.find(r.id);
            if (claim != claims_.end()) {
                // A finger that began again without ending: its menu lets go.
                Ptr<Menu> menu(claim->second);
                // Erased before the menu is called, as its callback may change claims_ and
                // invalidate the iterator.
                claims_.erase(claim);
                auto old = touches_.find(r.id);
                if (old != touches_.end()) menu->touchCancelled(old->second);
            }
            Touch& t = touches_[r.id];
            t.id = r.id;
            // A new finger has no earlier position; equal values make its first move start from
            // here.
            t.location = t.previousLocation = r.location;
            event[r.id] = &t;
        } else {
            auto it = touches_.find(r.id);
            if (it == touches_.end()) continue;  // never began: ignored
            it->second.previousLocation = it->second.location;
            it->second.location = r.location;
            event[r.id] = &it->second;
        }
    }
    const bool ending = phase == Phase::Ended || phase == Phase::Cancelled;
    // Has to run after the last delivery: event and rest point into touches_, and erasing sooner
    // would leave those pointers dangling.
    auto forgetFingers = [&] {
        if (!ending) return;
        for (const auto& e : event) {
            touches_.erase(e.first);
            claims_.erase(e.first);
        }
    };
    if (event.empty()) return;
    if (blocked()) {
        forgetFingers();
        return;
    }

    // Who takes part is fixed at the start of the event.
    std::vector<Ptr<Menu>> menus(menus_.begin(), menus_.end());
    std::vector<Ptr<Layer>> layers(layers_.begin(), layers_.end());

    TouchSet rest;
    for (const auto& e : event) {
        const Touch& touch = *e.second;
        bool taken = false;
        if (phase == Phase::Began) {
            for (const Ptr<Menu>& m : menus)
                if (m->touchBegan(touch)) {
                    claims_[touch.id] = m.get();
                    taken = true;
                    break;
                }
        } else {
            auto claim = claims_.find(touch.id);
            if (claim != claims_.end()) {
                taken = true;
                Ptr<Menu> m(claim->second);
                // Removed before the call for the same reason as above: touchEnded may alter
                // claims_.
                if (ending) claims_.erase(claim);
                if (phase == Phase::Moved)
                    m->touchMoved(touch);
                else if (phase == Phase::Ended)
                    m->touchEnded(touch);
                else
                    m->touchCancelled(touch);
            }
        }
        if (!taken) rest.push_back(&touch);
    }

    if (!rest.empty()) {
        // Layers cannot claim a touch: each one receives the same set, whatever the others did
        // with it.
        for (const Ptr<Layer>& l : layers) {
            switch (phase) {
                case Phase::Began: l->touchesBegan(rest); break;
                case Phase::Moved: l->touchesMoved(rest); break;
                case Phase::Ended: l->touchesEnded(rest); break;
                case Phase::Cancelled: l->touchesCancelled(rest); break;
            }
        }
    }
    forgetFingers();
}

// Only handlers whose topmost parent is the running scene are called, so layers of other scenes
// stay silent. They are collected first because a handler may change backKey_ while it runs.
void TouchDispatcher::keyBackClicked() {
    if (blocked()) return;
    const Node* running = Director::instance().runningScene();
    std::vector<Ptr<Layer>> handlers;
    for (Layer* l : backKey_)
        if (rootOf(l) == running) handlers.push_back(Ptr<Layer>(l));
    for (const Ptr<Layer>& l : handlers) l->keyBackClicked();
}

}  // namespace eng
