/*
 * Feeds touches and back-key presses straight into the director's touch dispatcher and checks who
 * receives them. The fixture builds one recording layer and a menu with two buttons: the layer
 * writes what it gets to a shared journal, and the buttons report to a shared target. An empty
 * journal together with a push therefore means that the menu took the touch. Animations and scene
 * changes advance only when a test steps the driver, so checks that depend on them come after a
 * step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "eng/actions.h"
#include "eng/director.h"
#include "eng/layer.h"
#include "eng/menu.h"
#include "eng/scene.h"

using namespace eng;

namespace {

// A touch layer that journals the sets it gets.
struct Recorder : Layer {
    std::string name;
    // Borrowed, not owned. Several recorders write to the same string, so it also shows the order
    // in which the layers were called.
    std::string* journal = nullptr;
    bool ownCancel = false;
    std::function<void()> onBegan;

    // The journal is set before touches are switched on, because note() writes through the pointer
    // without a null check.
    static Ptr<Recorder> make(const std::string& name, std::string* journal, bool ownCancel = false) {
        Ptr<Recorder> r(new Recorder);
        r->init();
        r->name = name;
        r->journal = journal;
        r->ownCancel = ownCancel;
        r->setTouchEnabled(true);
        return r;
    }
    // The entry is written before the hook runs, so whatever the hook switches, this layer's own
    // entry comes first.
    void touchesBegan(const TouchSet& t) override {
        note("began", t);
        if (onBegan) onBegan();
    }
    void touchesMoved(const TouchSet& t) override { note("moved", t); }
    void touchesEnded(const TouchSet& t) override { note("ended", t); }
    // Without ownCancel the call goes to the base class, which passes it on as an end, so the
    // journal then shows "ended" instead of "cancelled".
    void touchesCancelled(const TouchSet& t) override {
        if (ownCancel)
            note("cancelled", t);
        else
            Layer::touchesCancelled(t);
    }
    void keyBackClicked() override { *journal += name + ".back "; }
    // Writes one entry per event, with the ids in the order of the set: touches 2 and 5 beginning
    // on "layer" give "layer.began:2:5 ". The trailing space separates entries and is part of the
    // expected strings.
    void note(const char* what, const TouchSet& t) {
        *journal += name + "." + what;
        for (const Touch* touch : t) *journal += ":" + std::to_string(touch->id);
        *journal += " ";
    }
};

// Stands in for a sprite: a node with a size.
Ptr<Node> picture(float w, float h) {
    Ptr<Node> n = Node::create();
    n->setContentSize(Size(w, h));
    return n;
}

// The three methods differ in their parameter on purpose: Ref*, Node* and none are all accepted as
// item callbacks.
struct Target {
    std::vector<std::string> pushed;
    void pushA(Ref*) { pushed.push_back("A"); }
    void pushB(Node*) { pushed.push_back("B"); }
    void pushC() { pushed.push_back("C"); }
};

class TouchTest : public EngineTest {
public:
    // Also called from inside a test to rebuild the scene, so the journal and the pushes are
    // cleared here and not left to the construction of the fixture.
    void SetUp() override {
        EngineTest::SetUp();
        journal.clear();
        target.pushed.clear();
        layer = Recorder::make("layer", &journal);
        scene->addChild(layer);
        // Two 40 x 20 buttons centred at (100, 100) and (200, 100).
        itemA = MenuItemSprite::create(picture(40, 20), picture(40, 20), &target, &Target::pushA);
        // B has no pressed picture; the dark-item test relies on that.
        itemB = MenuItemSprite::create(picture(40, 20), nullptr, &target, &Target::pushB);
        itemA->setPosition(100, 100);
        itemB->setPosition(200, 100);
        menu = Menu::create(itemA, itemB);
        scene->addChild(menu, 5);
    }
    TouchDispatcher& td() { return Director::instance().touchDispatcher(); }
    void began(int id, Vec2 p) { td().touchesBegan({{id, p}}); }
    void moved(int id, Vec2 p) { td().touchesMoved({{id, p}}); }
    void ended(int id, Vec2 p) { td().touchesEnded({{id, p}}); }

    std::string journal;
    Target target;
    Ptr<Recorder> layer;
    Ptr<MenuItemSprite> itemA, itemB;
    // Held here as well as by the scene, so a test can take the menu off the stage and still use
    // it.
    Ptr<Menu> menu;
};

}  // namespace

// Button A covers x 80 to 120 and y 90 to 110, so (110, 105) is on it. Touch 2 begins on no item,
// and that decides its owner until it ends, even though it ends on A.
TEST_F(TouchTest, MenuClaimsTouchesOnItsItemsAndSwallowsThem) {
    began(1, Vec2(110, 105));
    moved(1, Vec2(112, 104));
    ended(1, Vec2(112, 104));
    EXPECT_EQ(journal, "");  // the layer saw nothing
    EXPECT_EQ(target.pushed, std::vector<std::string>{"A"});

    began(2, Vec2(300, 300));  // on no item: the layer's
    ended(2, Vec2(100, 100));  // ending over an item changes nothing
    EXPECT_EQ(journal, "layer.began:2 layer.ended:2 ");
    EXPECT_EQ(target.pushed.size(), 1u);
}

// Each case changes one thing and then taps the centre of A. The tap must reach exactly one side:
// either the target gets a push or the layer gets a journal entry.
TEST_F(TouchTest, WhatTheMenuClaimsDependsOnVisibilityAndEnablingNotOpacity) {
    struct Case {
        const char* name;
        std::function<void(TouchTest&)> setUp;
        bool claimed;
    };
    const Case cases[] = {
        {"as built", [](TouchTest&) {}, true},
        {"transparent menu", [](TouchTest& t) { t.menu->setOpacity(0); }, true},
        {"transparent item", [](TouchTest& t) { t.itemA->setOpacity(0); }, true},
        {"hidden item", [](TouchTest& t) { t.itemA->setVisible(false); }, false},
        {"hidden menu", [](TouchTest& t) { t.menu->setVisible(false); }, false},
        {"hidden ancestor", [](TouchTest& t) { t.scene->setVisible(false); }, false},
        {"disabled item", [](TouchTest& t) { t.itemA->setEnabled(false); }, false},
        {"menu touches off", [](TouchTest& t) { t.menu->setTouchEnabled(false); }, false},
        {"menu off stage", [](TouchTest& t) { t.menu->removeFromParent(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the scene for each case, since a case leaves its change behind. The pairs stay
        // balanced: the first TearDown closes the framework's SetUp, and the framework's TearDown
        // closes the last SetUp.
        TearDown();
        SetUp();
        c.setUp(*this);
        began(1, Vec2(100, 100));
        ended(1, Vec2(100, 100));
        EXPECT_EQ(journal.empty(), c.claimed);
        EXPECT_EQ(target.pushed.size(), c.claimed ? 1u : 0u);
    }
    // The switch can be read back.
    menu->setTouchEnabled(false);
    EXPECT_FALSE(menu->isTouchEnabled());
    menu->setTouchEnabled(true);
    EXPECT_TRUE(menu->isTouchEnabled());
}

// A ends at x 120 and B starts at x 180, so x 150 is on neither. The menu keeps the touch while
// nothing is selected, which is why the journal is still empty at the end.
TEST_F(TouchTest, SlidingChangesTheSelectionAndOnlyTheItemUnderTheFingerAtTheEndActs) {
    began(1, Vec2(100, 100));
    EXPECT_EQ(menu->selectedItem(), itemA.get());
    EXPECT_TRUE(itemA->isSelected());
    moved(1, Vec2(150, 100));  // between the buttons
    EXPECT_EQ(menu->selectedItem(), nullptr);
    EXPECT_FALSE(itemA->isSelected());
    moved(1, Vec2(190, 95));  // onto B
    EXPECT_EQ(menu->selectedItem(), itemB.get());
    ended(1, Vec2(190, 95));
    EXPECT_EQ(target.pushed, std::vector<std::string>{"B"});

    began(2, Vec2(100, 100));
    moved(2, Vec2(150, 100));
    ended(2, Vec2(150, 100));  // slid off: nothing
    EXPECT_EQ(target.pushed.size(), 1u);
    EXPECT_EQ(journal, "");
}

// The second touch is refused when it begins, so its end goes to the layer too and does not
// disturb the press on A.
TEST_F(TouchTest, MenuFollowsOneTouchAtATime) {
    began(1, Vec2(100, 100));
    began(2, Vec2(200, 100));  // B, but the menu is busy: the layer's
    ended(2, Vec2(200, 100));
    ended(1, Vec2(100, 100));
    EXPECT_EQ(journal, "layer.began:2 layer.ended:2 ");
    EXPECT_EQ(target.pushed, std::vector<std::string>{"A"});
}

// The press ends at 1.04 whatever the scale was before, not at 0.9 times 1.04, and the release
// ends at 1, not back at 0.9.
TEST_F(TouchTest, PressedItemsGrowToAnAbsoluteScaleAndReturn) {
    itemA->setScale(0.9f);  // a screen scale
    // An endless, untagged action that has nothing to do with pressing. It must survive each press
    // and release.
    Action* other = itemA->runAction(RepeatForever::create(RotateBy::create(1.f, 10)));
    began(1, Vec2(100, 100));
    driver.step(6);  // 0.07 s
    EXPECT_EQ(itemA->scaleX(), 1.04f);
    EXPECT_EQ(itemA->scaleY(), 1.04f);
    EXPECT_TRUE(itemA->selectedImage()->isVisible());
    EXPECT_FALSE(itemA->normalImage()->isVisible());
    moved(1, Vec2(150, 100));  // sliding off releases
    driver.step(7);            // 0.1 s
    EXPECT_EQ(itemA->scaleX(), 1.f);
    EXPECT_TRUE(itemA->normalImage()->isVisible());

    // A new press in the middle of the release replaces only that action.
    moved(1, Vec2(100, 100));
    // Stops partway through the new press; the end and the next begin then follow with no step
    // between, so the release is still running when touch 3 lands.
    driver.step(3);
    ended(1, Vec2(100, 100));
    began(3, Vec2(100, 100));
    // The rotation and the current press make two. A release left running would make three and
    // pull the scale back to 1.
    EXPECT_EQ(itemA->numberOfRunningActions(), 2);
    EXPECT_EQ(itemA->actionByTag(kNoTag), other);
    driver.step(6);
    EXPECT_EQ(itemA->scaleX(), 1.04f);
    td().touchesCancelled({{3, Vec2(100, 100)}});
    driver.step(7);
    EXPECT_EQ(itemA->scaleX(), 1.f);
    EXPECT_EQ(target.pushed.size(), 1u);  // the end of touch 1; the cancel did nothing
}

// The pressed picture is tinted as soon as the switch is set, before any touch, while the scale
// stays at 0.9 throughout.
TEST_F(TouchTest, DarkNormalItemsDoNotGrowAndTintTheirPressedPicture) {
    itemA->setDarkNormal(true);
    itemA->setScale(0.9f);
    EXPECT_EQ(itemA->selectedImage()->color(), Color3B(200, 200, 200));
    EXPECT_EQ(itemA->normalImage()->color(), Color3B(255, 255, 255));
    began(1, Vec2(100, 100));
    driver.step(10);
    EXPECT_EQ(itemA->scaleX(), 0.9f);
    EXPECT_TRUE(itemA->selectedImage()->isVisible());
    ended(1, Vec2(100, 100));
    driver.step(10);
    EXPECT_EQ(itemA->scaleX(), 0.9f);
    EXPECT_EQ(target.pushed, std::vector<std::string>{"A"});

    // Without a pressed picture the normal one darkens while pressed.
    itemB->setDarkNormal(true);
    began(2, Vec2(200, 100));
    EXPECT_EQ(itemB->normalImage()->color(), Color3B(200, 200, 200));
    ended(2, Vec2(200, 100));
    EXPECT_EQ(itemB->normalImage()->color(), Color3B(255, 255, 255));
}

// The value goes down two levels, from menu to item to picture. A plain node does not hand its
// opacity to its children.
TEST_F(TouchTest, MenuOpacityPassesToItemsAndTheirPictures) {
    menu->setOpacity(90);
    EXPECT_EQ(itemA->opacity(), 90);
    EXPECT_EQ(itemA->normalImage()->opacity(), 90);
    EXPECT_EQ(itemA->selectedImage()->opacity(), 90);
    EXPECT_EQ(itemB->normalImage()->opacity(), 90);
    // Other nodes keep theirs.
    Ptr<Node> parent = Node::create();
    Ptr<Node> child = Node::create();
    parent->addChild(child);
    parent->setOpacity(10);
    EXPECT_EQ(child->opacity(), 255);
}

TEST_F(TouchTest, LayersGetTheRestInRegistrationOrderParentBeforeChildren) {
    Ptr<Recorder> child = Recorder::make("child", &journal);
    layer->addChild(child);
    // Switched off and, once in the scene, on again, so its place in the order comes from the last
    // switching on.
    Ptr<Recorder> later = Recorder::make("later", &journal);
    later->setTouchEnabled(false);
    scene->addChild(later, -3);  // drawing order does not matter
    later->setTouchEnabled(true);
    // Sets come ordered by id, with the previous location on moves.
    td().touchesBegan({{5, Vec2(1, 1)}, {2, Vec2(2, 2)}, {9, Vec2(100, 100)}});
    EXPECT_EQ(journal, "layer.began:2:5 child.began:2:5 later.began:2:5 ");

    struct Mover : Layer {
        Vec2 prev, now;
        void touchesMoved(const TouchSet& t) override {
            prev = t[0]->previousLocation;
            now = t[0]->location;
        }
    };
    // Enabled only after touch 2 began, yet it sees (2, 2) as the previous location: the
    // dispatcher remembers the point, not the layer.
    Ptr<Mover> mover(new Mover);
    mover->init();
    mover->setTouchEnabled(true);
    scene->addChild(mover);
    td().touchesMoved({{2, Vec2(7, 8)}});
    EXPECT_EQ(mover->prev, Vec2(2, 2));
    EXPECT_EQ(mover->now, Vec2(7, 8));
}

// The second layer still gets the begin although it was switched off before its turn, and the
// third does not get it. At the end it is the other way round, so a layer can receive an end
// without a begin.
TEST_F(TouchTest, SwitchingDuringAnEventTakesEffectForTheNextEvent) {
    Ptr<Recorder> second = Recorder::make("second", &journal);
    Ptr<Recorder> third = Recorder::make("third", &journal);
    third->setTouchEnabled(false);
    scene->addChild(second);
    scene->addChild(third);
    layer->onBegan = [&] {
        second->setTouchEnabled(false);
        third->setTouchEnabled(true);
    };
    began(1, Vec2(1, 1));
    EXPECT_EQ(journal, "layer.began:1 second.began:1 ");
    // The hook refers to locals of this test, while the layer belongs to the fixture and outlives
    // them.
    layer->onBegan = nullptr;
    journal.clear();
    ended(1, Vec2(1, 1));
    EXPECT_EQ(journal, "layer.ended:1 third.ended:1 ");
}

// A cancel also makes the dispatcher forget the touch, so a later end for the same id reaches
// nobody, just like a move for an id that never began.
TEST_F(TouchTest, CancelledTouchesReachLayersWithoutACancelHandlerAsEnded) {
    Ptr<Recorder> own = Recorder::make("own", &journal, true);
    scene->addChild(own);
    began(4, Vec2(1, 1));
    journal.clear();
    td().touchesCancelled({{4, Vec2(1, 1)}});
    EXPECT_EQ(journal, "layer.ended:4 own.cancelled:4 ");
    journal.clear();
    td().touchesEnded({{4, Vec2(1, 1)}});  // gone already
    td().touchesMoved({{77, Vec2(1, 1)}});  // never began
    EXPECT_EQ(journal, "");
}

// The layer in the scene that is not running has its keypad on but hears nothing until that scene
// is pushed and a step has passed. The quiet one takes touches only, so it stays out of the
// journal.
TEST_F(TouchTest, BackKeyGoesToTheRunningScenesKeypadLayersOnly) {
    layer->setKeypadEnabled(true);
    Ptr<Recorder> quiet = Recorder::make("quiet", &journal);
    scene->addChild(quiet);
    Ptr<Scene> above = Scene::create();
    Ptr<Recorder> top = Recorder::make("top", &journal);
    top->setKeypadEnabled(true);
    above->addChild(top);
    td().keyBackClicked();
    EXPECT_EQ(journal, "layer.back ");
    Director::instance().pushScene(above.get());
    driver.step();
    journal.clear();
    td().keyBackClicked();
    EXPECT_EQ(journal, "top.back ");
    layer->setKeypadEnabled(false);
    Director::instance().popScene();
    driver.step();
    journal.clear();
    td().keyBackClicked();
    EXPECT_EQ(journal, "");
}

// The callback drops the fixture's references to the menu and to the item that is calling it. The
// engine has to keep both usable until the call has returned.
TEST_F(TouchTest, ItemCallbackMayRemoveTheMenuAndChangeTheScene) {
    Ptr<Scene> next = Scene::create();
    // Taken beforehand because the callback clears itemA; it is only compared, never dereferenced.
    MenuItem* raw = itemA.get();
    itemA->setCallback([&](MenuItem* sender) {
        EXPECT_EQ(sender, raw);
        menu->removeFromParent(true);
        menu = nullptr;
        itemA = nullptr;
        Director::instance().replaceScene(next.get());
    });
    began(1, Vec2(100, 100));
    ended(1, Vec2(100, 100));
    EXPECT_EQ(menu, nullptr);
    // The new scene is checked after a step, as scene changes are in the other tests.
    driver.step();
    EXPECT_EQ(Director::instance().runningScene(), next.get());
    // Member call-backs with no argument work too.
    Ptr<MenuItem> plain = MenuItem::create();
    plain->setTarget(&target, &Target::pushC);
    plain->activate();
    EXPECT_EQ(target.pushed.back(), "C");
}
