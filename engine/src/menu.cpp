/*
 * Implements tappable menu items and the menu layer that feeds them touches. A menu follows one
 * finger at a time: touchBegan picks an item and marks it selected, touchMoved passes the mark to
 * whichever item is under the finger, and touchEnded releases it and activates it if the finger is
 * still there. Sprite items mirror their state in up to three child pictures, so their state
 * setters call the base class first and then refresh colours and visibility.
 */
#include "eng/menu.h"

#include <algorithm>

#include "eng/actions.h"
#include "eng/director.h"

namespace eng {

namespace {

// Visible along the whole chain up to the root.
bool visibleOnStage(const Node* n) {
    for (; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

Color3B darkened(Color3B c) {
    auto ch = [](uint8_t v) { return static_cast<uint8_t>((v * MenuItem::kDarkTint + 127) / 255); };
    return Color3B(ch(c.r), ch(c.g), ch(c.b));
}

}  // namespace

// ---- MenuItem ---------------------------------------------------------------------

Ptr<MenuItem> MenuItem::create() {
    Ptr<MenuItem> item(new MenuItem);
    if (!item->init()) return nullptr;
    return item;
}

bool MenuItem::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove the item from its menu, so this reference keeps it alive until the
    // call returns.
    Ptr<MenuItem> keep(this);
    Callback cb = callback_;  // the call may replace it
    cb(this);
}

void MenuItem::runPressAction(float duration, float scale) {
    // Only the press feedback is replaced; other actions of the item go on.
    if (pressAction_ && pressAction_->isScheduled()) stopAction(pressAction_.get());
    pressAction_ = ScaleTo::create(duration, scale);
    runAction(pressAction_);
}

void MenuItem::selected() {
    selected_ = true;
    // In dark-normal mode the press is shown by colour instead of by scale.
    if (!darkNormal_) runPressAction(kPressTime, kPressScale);
}

void MenuItem::unselected() {
    selected_ = false;
    if (!darkNormal_) runPressAction(kReleaseTime, 1.f);
}

void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

void MenuItem::setDarkNormal(bool dark) { darkNormal_ = dark; }

bool MenuItem::hitTest(Vec2 worldPoint) const {
    // Testing in the item's own space makes the touch area follow its scale and rotation,
    // including the press scale.
    const Vec2 p = convertToNodeSpace(worldPoint);
    const Size s = contentSize();
    return Rect(0.f, 0.f, s.width, s.height).containsPoint(p);
}

// ---- MenuItemSprite ---------------------------------------------------------------

Ptr<MenuItemSprite> MenuItemSprite::create(NodeArg normal, NodeArg selected, NodeArg disabled) {
    Ptr<MenuItemSprite> item(new MenuItemSprite);
    if (!item->initWithImages(normal.node, selected.node, disabled.node)) return nullptr;
    return item;
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled) {
    if (!MenuItem::init()) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (image == slot) return;
    Node* old = slot;
    // Emptied first so that the test below sees just the other uses. If one node serves as normal
    // and selected picture, replacing the selected one leaves it attached for the normal slot.
    slot = nullptr;
    // A picture may serve in two slots; it goes only when no slot keeps it.
    if (old && old != normal_ && old != selectedImage_ && old != disabled_) removeChild(old, true);
    if (!image) return;
    // A picture already attached for another slot must not be added again, as addChild refuses a
    // node that has a parent.
    if (image->parent() != this) {
        if (image->parent()) image->removeFromParent(false);
        addChild(image, 0);
        image->setAnchorPoint(Vec2(0.f, 0.f));
        image->setPosition(Vec2(0.f, 0.f));
    }
    slot = image;
}

void MenuItemSprite::setNormalImage(NodeArg arg) {
    Node* image = arg.node;
    replaceImage(normal_, image);
    // The normal picture sets the touch area; clearing it leaves the last size in place.
    if (normal_) setContentSize(normal_->contentSize());
    applyColors();
    updateImages();
}

void MenuItemSprite::setSelectedImage(NodeArg arg) {
    Node* image = arg.node;
    replaceImage(selectedImage_, image);
    applyColors();
    updateImages();
}

void MenuItemSprite::setDisabledImage(NodeArg arg) {
    Node* image = arg.node;
    replaceImage(disabled_, image);
    applyColors();
    updateImages();
}

void MenuItemSprite::updateImages() {
    // Disabled outranks pressed: a disabled item without a disabled picture shows the normal one
    // even while selected.
    Node* shown = normal_;
    if (!isEnabled()) {
        if (disabled_) shown = disabled_;
    } else if (isSelected() && selectedImage_) {
        shown = selectedImage_;
    }
    for (Node* n : {normal_, selectedImage_, disabled_})
        if (n) n->setVisible(n == shown);
}

// The item's colour goes to its pictures; in dark-normal mode the pressed
// picture (or, lacking one, the normal picture while pressed) is darkened.
void MenuItemSprite::applyColors() {
    const Color3B c = color();
    const bool dark = isDarkNormal();
    if (normal_) normal_->setColor(dark && !selectedImage_ && isSelected() ? darkened(c) : c);
    if (selectedImage_) selectedImage_->setColor(dark ? darkened(c) : c);
    if (disabled_) disabled_->setColor(c);
}

void MenuItemSprite::setOpacity(uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    for (Node* n : {normal_, selectedImage_, disabled_})
        if (n) n->setOpacity(opacity);
}

void MenuItemSprite::setColor(Color3B color) {
    MenuItem::setColor(color);
    applyColors();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    applyColors();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    applyColors();
    updateImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

void MenuItemSprite::setDarkNormal(bool dark) {
    MenuItem::setDarkNormal(dark);
    applyColors();
}

// ---- Menu -------------------------------------------------------------------------

Ptr<Menu> Menu::create() { return createWithArray({}); }

Ptr<Menu> Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Ptr<Menu> m(new Menu);
    if (!m->initWithArray(items)) return nullptr;
    return m;
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setPosition(Vec2(0.f, 0.f));
    setTouchEnabled(true);
    int z = 0;
    for (MenuItem* item : items)
        if (item) addChild(item, z++);
    return true;
}

void Menu::setOpacity(uint8_t opacity) {
    Layer::setOpacity(opacity);
    // Nodes do not inherit opacity, so it is copied to the present children; items added later
    // keep their own.
    for (const Ptr<Node>& c : children()) c->setOpacity(opacity);
}

void Menu::registerTouches() { Director::instance().touchDispatcher().addMenu(this); }

void Menu::unregisterTouches() {
    Director::instance().touchDispatcher().removeMenu(this);
    // No end of touch will arrive after this, so the pressed item has to be released here.
    dropTracking();
}

void Menu::onExit() {
    // Covers a menu that leaves the stage in the middle of a touch. A second call through
    // unregisterTouches finds tracking_ false and does nothing.
    dropTracking();
    Layer::onExit();
}

void Menu::dropTracking() {
    if (!tracking_) return;
    // The state is cleared before unselected runs, so a call back into the menu finds no touch in
    // progress.
    tracking_ = false;
    Ptr<MenuItem> sel = std::move(selected_);
    selected_ = nullptr;
    if (sel) sel->unselected();
}

MenuItem* Menu::itemForTouch(const Touch& touch) const {
    // The first item in child order under the finger.
    for (const Ptr<Node>& c : children()) {
        auto* item = dynamic_cast<MenuItem*>(c.get());
        // children() is sorted by z and then arrival, so where items overlap, the lowest z wins.
        if (item && item->isVisible() && item->isEnabled() && item->hitTest(touch.location)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(const Touch& touch) {
    if (tracking_ || !isRunning() || !isTouchEnabled() || !visibleOnStage(this)) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    tracking_ = true;
    trackedId_ = touch.id;
    selected_ = item;
    item->selected();
    return true;
}

void Menu::touchMoved(const Touch& touch) {
    if (!tracking_ || touch.id != trackedId_) return;
    MenuItem* item = itemForTouch(touch);
    if (item == selected_.get()) return;
    Ptr<MenuItem> old = selected_;
    // May become null when the finger slides off the items. Tracking goes on, so sliding back
    // selects an item again.
    selected_ = item;
    if (old) old->unselected();
    if (item) item->selected();
}

void Menu::touchEnded(const Touch& touch) {
    if (!tracking_ || touch.id != trackedId_) return;
    // Tracking ends before the item's code runs, because the callback may close this menu or start
    // something new; sel keeps the item alive meanwhile.
    tracking_ = false;
    Ptr<MenuItem> sel = std::move(selected_);
    selected_ = nullptr;
    if (!sel) return;
    sel->unselected();
    // Looked up afresh, so an item that was hidden, disabled or moved away since the last move is
    // not activated.
    if (itemForTouch(touch) == sel.get()) sel->activate();
}

void Menu::touchCancelled(const Touch& touch) {
    // A cancelled touch releases the item without activating it.
    if (!tracking_ || touch.id != trackedId_) return;
    dropTracking();
}

}  // namespace eng
