// The story comics: a darkened backdrop on which comic panels slide in one
// after another, each after its own pause. Comic 1 (the opening story, state
// 1) has two pages, seven panels and then six; comic 2 (state 2, after level
// 8) and comic 3 (state 8, after level 64) one page of five. A tap anywhere
// puts every panel of the page at its place at once. When the page is
// complete a button appears at the bottom right: after page 1 of comic 1 a
// continue arrow that starts page 2, otherwise a close button.
//
// The owner adds the layer as a child (the map and the overlay at z 25) and
// removes it when asked: the close button asks the live map
// (WorldLevelScene::removeStoryLayer) or, with no map live, the level's
// overlay (scenes::requestOverlayStoryRemoval). The layer never removes
// itself.
#pragma once

#include "eng/layer.h"
#include "eng/menu.h"
#include "eng/ref.h"
#include "eng/sprite.h"
#include "eng/touch.h"

class StoryLayer : public eng::Layer {
public:
    // A comic for story state 1, 2 or 8, its first page under way. Any other
    // state is refused with a log line: null, nothing is shown.
    static eng::Ptr<StoryLayer> newStoryLayerWithState(int state);

    ~StoryLayer() override;
    // A tap completes the page.
    void touchesBegan(const eng::TouchSet& touches) override;
    // Nothing to do: the comic is built by newStoryLayerWithState.
    bool init() override;

    // Continue button: page 2 of comic 1.
    void pushContinue(eng::Ref* sender);
    // Close button: asks the owner to remove the comic.
    void pushBack(eng::Ref* sender);

    // Action call-backs: panel 2 to 7 starts its slide once the panel before
    // has arrived; the end of page 1 of comic 1 and of every other page.
    void movePart2(eng::Node* node);
    void movePart3(eng::Node* node);
    void movePart4(eng::Node* node);
    void movePart5(eng::Node* node);
    void movePart6(eng::Node* node);
    void movePart7(eng::Node* node);
    void finished(eng::Node* node);
    void finished2(eng::Node* node);

    // Story states: comic 1 page 1 running, page 1 complete, page 2; comic 2;
    // comic 3.
    static constexpr int kComic1 = 1;
    static constexpr int kComic1Complete = 12;
    static constexpr int kComic1Page2 = 24;
    static constexpr int kComic2 = 2;
    static constexpr int kComic3 = 8;

    static constexpr int kPanels = 7;

    eng::MenuItemSprite* closeItem = nullptr;
    eng::MenuItemSprite* continueItem = nullptr;
    eng::Menu* buttonMenu = nullptr;
    eng::LayerColor* shade = nullptr;
    // Panel 1 to 7 at index 0 to 6; panels 6 and 7 only in comic 1.
    eng::Sprite* panels[kPanels] = {};
    int storyState = 0;
    float winWidth = 0.f;
    float winHeight = 0.f;

protected:
    StoryLayer() = default;

private:
    // The steps of construction for a state that has a comic.
    void initWithState(int state);
    eng::Sprite* panel(int i) const { return panels[i - 1]; }
    // Panel i (from 2) of the page under way starts its slide.
    void movePart(int i);
    // Panel i waits, slides to `target` and hands on to the next step.
    void slideIn(int i, float wait, eng::Vec2 target);
    // Shows and enables one button, hides and disables the other.
    static void offer(eng::MenuItemSprite* shown, eng::MenuItemSprite* hidden);
};
