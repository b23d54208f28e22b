// Menus of picture buttons.
//
// A menu takes its touches before any layer: it claims a touch that begins
// inside one of its visible, enabled items (while the menu and its ancestors
// are visible; opacity does not matter) and swallows it. The item under the
// finger is selected, moving onto another item (or off) changes the
// selection, and ending the touch over the selected item activates it. A
// menu follows one touch at a time.
//
// Press feedback: a pressed item grows to the absolute scale 1.04 in 0.07 s
// and returns to 1.0 in 0.1 s on release, cancel or sliding off; a new press
// replaces only the running press action. An item in dark-normal mode does
// not grow; its pressed picture is tinted (200, 200, 200) instead.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "eng/layer.h"
#include "eng/node.h"
#include "eng/touch.h"

namespace eng {

class Action;

// A node argument given as a raw pointer, a Ptr or null.
struct NodeArg {
    Node* node;
    NodeArg(Node* n) : node(n) {}
    NodeArg(std::nullptr_t) : node(nullptr) {}
    template <class T>
    NodeArg(const Ptr<T>& n) : node(n.get()) {}
};

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem*)>;

    static Ptr<MenuItem> create();
    bool init() override;

    // The call-back: a member of a target object, taking the item (as Ref*,
    // Node* or MenuItem*) or nothing. The target is not retained.
    template <class T, class C, class Item>
    void setTarget(T* target, void (C::*method)(Item*)) {
        static_assert(std::is_base_of<Item, MenuItem>::value, "the call-back takes the item as Ref*, Node* or MenuItem*");
        C* t = static_cast<C*>(target);
        callback_ = [t, method](MenuItem* sender) { (t->*method)(sender); };
    }
    template <class T, class C>
    void setTarget(T* target, void (C::*method)()) {
        C* t = static_cast<C*>(target);
        callback_ = [t, method](MenuItem*) { (t->*method)(); };
    }
    void setCallback(Callback cb) { callback_ = std::move(cb); }

    // Runs the call-back (only while enabled).
    virtual void activate();
    // Pressed and released looks.
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // No growth when pressed; the pressed picture is tinted instead.
    virtual void setDarkNormal(bool dark);
    bool isDarkNormal() const { return darkNormal_; }

    // True when the window point lies in the item's content box.
    bool hitTest(Vec2 worldPoint) const;

    static constexpr float kPressScale = 1.04f;
    static constexpr float kPressTime = 0.07f;
    static constexpr float kReleaseTime = 0.1f;
    static constexpr uint8_t kDarkTint = 200;

protected:
    MenuItem() = default;
    void runPressAction(float duration, float scale);

private:
    Callback callback_;
    Ptr<Action> pressAction_;
    bool selected_ = false;
    bool enabled_ = true;
    bool darkNormal_ = false;
};

// An item shown by pictures: the normal one, the selected (pressed) one and
// the disabled one; a missing selected or disabled picture falls back to the
// normal one. The pictures become children of the item, with their lower-left
// corner at the item's; the item takes the normal picture's size. Opacity
// set on the item passes to its pictures.
class MenuItemSprite : public MenuItem {
public:
    static Ptr<MenuItemSprite> create(NodeArg normal, NodeArg selected, NodeArg disabled = nullptr);
    template <class T, class M>
    static Ptr<MenuItemSprite> create(NodeArg normal, NodeArg selected, T* target, M method) {
        Ptr<MenuItemSprite> item = create(normal, selected, nullptr);
        if (item) item->setTarget(target, method);
        return item;
    }
    template <class T, class M>
    static Ptr<MenuItemSprite> create(NodeArg normal, NodeArg selected, NodeArg disabled, T* target, M method) {
        Ptr<MenuItemSprite> item = create(normal, selected, disabled);
        if (item) item->setTarget(target, method);
        return item;
    }
    bool initWithImages(Node* normal, Node* selected, Node* disabled);

    Node* normalImage() const { return normal_; }
    Node* selectedImage() const { return selectedImage_; }
    Node* disabledImage() const { return disabled_; }
    void setNormalImage(NodeArg image);
    void setSelectedImage(NodeArg image);
    void setDisabledImage(NodeArg image);

    void setOpacity(uint8_t opacity) override;
    void setColor(Color3B color) override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setDarkNormal(bool dark) override;

protected:
    MenuItemSprite() = default;

private:
    void replaceImage(Node*& slot, Node* image);
    void updateImages();
    void applyColors();

    Node* normal_ = nullptr;  // children of the item
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

class Menu : public Layer {
public:
    static Ptr<Menu> create();
    // Items as raw pointers or Ptrs; null entries are skipped.
    template <class... Items>
    static Ptr<Menu> create(const Items&... items) {
        return createWithArray(std::vector<MenuItem*>{itemPointer(items)...});
    }
    static Ptr<Menu> create(std::initializer_list<MenuItem*> items) {
        return createWithArray(std::vector<MenuItem*>(items));
    }
    static Ptr<Menu> createWithArray(const std::vector<MenuItem*>& items);
    bool initWithArray(const std::vector<MenuItem*>& items);

    // Passes the opacity on to every item.
    void setOpacity(uint8_t opacity) override;

    // Per-touch handling, called by the touch dispatcher.
    bool touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    void touchEnded(const Touch& touch);
    void touchCancelled(const Touch& touch);

    MenuItem* selectedItem() const { return selected_.get(); }
    bool isTrackingTouch() const { return tracking_; }

    void onExit() override;

protected:
    Menu() = default;
    void registerTouches() override;
    void unregisterTouches() override;
    MenuItem* itemForTouch(const Touch& touch) const;

private:
    static MenuItem* itemPointer(MenuItem* item) { return item; }
    template <class T>
    static MenuItem* itemPointer(const Ptr<T>& item) {
        return item.get();
    }
    void dropTracking();

    Ptr<MenuItem> selected_;
    bool tracking_ = false;
    int trackedId_ = 0;
};

}  // namespace eng
