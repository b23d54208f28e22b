// Delivers the host's touches and back key to the running scene.
//
// Touches of one event are delivered in order of id. Menus see each new touch
// first: a menu that claims it (the touch began on one of its items) swallows
// it, and its moves and end go to that menu only. The remaining touches go,
// as one set per event, to the layers with touch handling on, in the order in
// which they were registered (on entering the stage: a parent before its
// children). Handlers that register or unregister during an event take part
// from the next event. While a scene transition runs nothing is delivered.
// The back key goes to the back-key handlers of the running scene's layers.
#pragma once

#include <map>
#include <vector>

#include "eng/ref.h"
#include "eng/touch.h"
#include "eng/types.h"

namespace eng {

class Layer;
class Menu;

// A finger as the host reports it: its id and its place in window pixels,
// origin bottom-left.
struct RawTouch {
    int id = 0;
    Vec2 location;
};

class TouchDispatcher {
public:
    TouchDispatcher() = default;
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Host entry points.
    void touchesBegan(const std::vector<RawTouch>& touches);
    void touchesMoved(const std::vector<RawTouch>& touches);
    void touchesEnded(const std::vector<RawTouch>& touches);
    void touchesCancelled(const std::vector<RawTouch>& touches);
    void keyBackClicked();

    // Registration (layers and menus do it themselves on and off stage).
    void addLayer(Layer* layer);
    void removeLayer(Layer* layer);
    void addMenu(Menu* menu);
    void removeMenu(Menu* menu);
    void addBackKeyHandler(Layer* layer);
    void removeBackKeyHandler(Layer* layer);
    // Drops a layer or menu from every list (a handler being destroyed).
    void forget(const Layer* layer);
    bool isLayerRegistered(const Layer* layer) const;
    bool isMenuRegistered(const Menu* menu) const;

    // Forgets every finger and handler (tests, director reset).
    void reset();

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    void dispatch(Phase phase, const std::vector<RawTouch>& raw);
    bool blocked() const;

    std::vector<Layer*> layers_;
    std::vector<Menu*> menus_;
    std::vector<Layer*> backKey_;
    // Fingers down, by id (so sets come out ordered by id).
    std::map<int, Touch> touches_;
    // Which menu took which finger.
    std::map<int, Menu*> claims_;
};

}  // namespace eng
