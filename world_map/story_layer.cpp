#include "world_map/story_layer.h"

#include <string>

#include "app/bridge.h"
#include "app/display.h"
#include "app/pictures.h"
#include "app/scene_routes.h"
#include "eng/actions.h"
#include "eng/audio_player.h"
#include "eng/director.h"
#include "eng/frame_cache.h"
#include "eng/log.h"
#include "world_map/world_level_scene.h"

namespace {

constexpr float kPanelScale = 0.9f;
constexpr float kSlideTime = 0.3f;
constexpr uint8_t kShadeAlpha = 210;
// The buttons share one place at the bottom right (design units).
constexpr float kButtonsX = 447.5f, kButtonsY = 30.f;
constexpr int kShadeZ = 0, kPanelZ = 1, kMenuZ = 2;
constexpr uint8_t kOpaque = 255;
constexpr const char* kClick = "Button.ogg";
constexpr const char* kClosePicture = "Delete.png";
constexpr const char* kContinuePicture = "Button_Back.png";

// Where a panel comes to rest, from panels already in place (numbered from 1;
// x, y their centres, w, h their sizes on screen, ux, uy one design unit):
//   x = x[xFrom] + xFromWidths * w[xFrom] + ownWidths * w + dx * ux
//   y = y[yFrom] + yFromHeights * h[yFrom] + ownHeights * h + dy * uy
struct Rest {
    int xFrom;
    double xFromWidths, ownWidths, dx;
    int yFrom;
    double yFromHeights, ownHeights, dy;
};

// dx units right of panel `left`, at the height of panel `row` moved by
// rowHeights of its height and dy units.
constexpr Rest rightOf(int left, double dx, int row, double rowHeights = 0.0, double dy = 0.0) {
    return {left, 0.5, 0.5, dx, row, rowHeights, 0.0, dy};
}

// Under panel 1, left-aligned with it, dy units lower.
constexpr Rest underFirst(double dy) { return {1, -0.5, 0.5, 0.0, 1, -0.5, -0.5, -dy}; }

// Below panel 1's centre by a sixth of its height and dy units, right of it
// by ownWidths of the panel's own width and dx units.
constexpr Rest belowFirst(double ownWidths, double dx, double dy) {
    return {1, 0.0, ownWidths, dx, 1, -1.0 / 6.0, 0.0, dy};
}

struct Slide {
    float wait;  // before the panel moves
    Rest rest;
    Rest tapRest;  // where a tap puts it
};

constexpr Slide slide(float wait, Rest rest) { return {wait, rest, rest}; }

// One page of a comic. Panel 1 heads a row of the first three panels that
// would be centred if the gaps between them added up to rowGap units.
struct Page {
    int state;
    const char* sheet;
    int comic;       // frames "Comic<comic>-<nn>.png"
    int firstFrame;  // frame number of panel 1
    int panels;
    eng::Vec2 starts[StoryLayer::kPanels];  // design points outside the window
    double rowGap, rowY;
    float firstWait;
    Slide slides[StoryLayer::kPanels - 1];  // panel 2 onwards
    // Page 2: each panel is put at its start, opaque, in its new frame only
    // when its turn comes.
    bool placesOnCue;
};

// Each row: state, sheet, comic, first frame, panels; the start points; row
// gap, row height (design), panel 1's wait; the slides of panel 2 onwards
// (wait, rest, and on page 2 the tap's rest); whether panels are placed on cue.
const Page kPages[] = {
    {StoryLayer::kComic1, "Comic1.plist", 1, 1, 7,
     {{-100, 300}, {380, 400}, {580, 250}, {-100, -100}, {280, -100}, {380, -100}, {580, -100}},
     8.0, 230.0, 0.25f,
     {slide(1.0f, rightOf(1, 4, 1)), slide(2.0f, rightOf(2, 4, 1)), slide(2.5f, underFirst(4)),
      slide(1.5f, rightOf(4, 4.4, 4)), slide(1.2f, rightOf(5, 4.4, 4)), slide(0.7f, rightOf(6, 4.4, 4))},
     false},
    {StoryLayer::kComic1Page2, "Comic1.plist", 1, 8, 6,
     {{-100, 300}, {380, 400}, {580, 250}, {-100, -100}, {280, -100}, {450, -100}},
     8.0, 210.0, 0.15f,
     {slide(1.5f, rightOf(1, 4, 1, 0.125, -1.3)), slide(1.2f, rightOf(2, 4, 1, 0.125, -1.3)),
      slide(1.2f, underFirst(3)),
      {1.5f, rightOf(4, 4.4, 4, 0.125, 8), rightOf(4, 4.4, 4, 0.25, -2)},
      {2.0f, rightOf(5, 4.4, 4, 0.125, 8), rightOf(5, 4.4, 4, 0.25, -2)}},
     true},
    {StoryLayer::kComic2, "Comic2.plist", 2, 1, 5,
     {{-100, 260}, {380, 400}, {580, 250}, {280, -100}, {480, -100}},
     5.5, 160.0, 0.25f,
     {slide(2.0f, rightOf(1, 2, 1, 0.25, 8)), slide(2.0f, rightOf(2, 3.5, 1, 0.25, 8)),
      slide(2.0f, belowFirst(1.0, -1, -13)), slide(2.5f, rightOf(4, 2, 4))},
     false},
    {StoryLayer::kComic3, "Comic3.plist", 3, 1, 5,
     {{-100, 260}, {380, 400}, {580, 250}, {280, -100}, {480, -100}},
     7.0, 160.0, 0.25f,
     {slide(0.7f, rightOf(1, 2, 1, 0.25, 19)), slide(1.0f, rightOf(2, 3, 1, 0.25, 19)),
      slide(2.0f, belowFirst(1.4, -5, -2)), slide(2.5f, rightOf(4, 4, 4))},
     false},
};

const Page* pageFor(int state) {
    for (const Page& p : kPages)
        if (p.state == state) return &p;
    return nullptr;
}

std::string frameName(const Page& page, int i) {
    return eng::format("Comic%d-%02d.png", page.comic, page.firstFrame + i - 1);
}

using display::designPoint;

// One design unit in window pixels, across and up, unrounded.
double unitX() { return static_cast<double>(eng::Director::instance().winSize().width) / display::kDesignWidth; }
double unitY() { return static_cast<double>(eng::Director::instance().winSize().height) / display::kDesignHeight; }

// The panel's size on screen.
double widthOf(const eng::Sprite* s) { return static_cast<double>(s->contentSize().width) * s->scaleX(); }
double heightOf(const eng::Sprite* s) { return static_cast<double>(s->contentSize().height) * s->scaleY(); }

// Where panel i of the page comes to rest, from the places of the panels
// before it.
eng::Vec2 restOf(const StoryLayer& layer, const Page& page, int i, bool tapped) {
    const auto at = [&](int n) { return layer.panels[n - 1]; };
    const double ux = unitX(), uy = unitY();
    const eng::Sprite* own = at(i);
    if (i == 1) {
        const double row = widthOf(at(1)) + widthOf(at(2)) + widthOf(at(3));
        const double x = ((layer.winWidth - row) - page.rowGap * ux) / 2.0 + widthOf(own) / 2.0;
        return eng::Vec2(static_cast<float>(x), static_cast<float>(page.rowY * uy));
    }
    const Slide& s = page.slides[i - 2];
    const Rest& r = tapped ? s.tapRest : s.rest;
    const eng::Sprite* xs = at(r.xFrom);
    const eng::Sprite* ys = at(r.yFrom);
    const double x = xs->position().x + r.xFromWidths * widthOf(xs) + r.ownWidths * widthOf(own) + r.dx * ux;
    const double y = ys->position().y + r.yFromHeights * heightOf(ys) + r.ownHeights * heightOf(own) + r.dy * uy;
    return eng::Vec2(static_cast<float>(x), static_cast<float>(y));
}

}  // namespace

eng::Ptr<StoryLayer> StoryLayer::newStoryLayerWithState(int state) {
    if (state != kComic1 && state != kComic2 && state != kComic3) {
        // Only the three comics exist: a layer for any other state would have
        // no panels.
        eng::log("Story layer: no comic for state %d", state);
        return nullptr;
    }
    eng::Ptr<StoryLayer> layer(new StoryLayer);
    layer->initWithState(state);
    return layer;
}

StoryLayer::~StoryLayer() = default;

bool StoryLayer::init() { return true; }

void StoryLayer::initWithState(int state) {
    const Page& page = *pageFor(state);

    // 1. The layer, the window, the banner, touches.
    if (!eng::Layer::init()) eng::log("Fail to Init Sprite!!");
    const eng::Size win = eng::Director::instance().winSize();
    winWidth = win.width;
    winHeight = win.height;
    hideAdsJNI("Haha");
    setTouchEnabled(true);

    // 2. Backdrop and buttons.
    eng::Ptr<eng::LayerColor> backdrop = eng::LayerColor::create(eng::Color4B(0, 0, 0, kShadeAlpha));
    eng::Ptr<eng::MenuItemSprite> close = pictureButton(kClosePicture, this, &StoryLayer::pushBack);
    eng::Ptr<eng::MenuItemSprite> onward = pictureButton(kContinuePicture, this, &StoryLayer::pushContinue);
    onward->setDarkNormal(true);
    eng::Ptr<eng::Menu> menu = eng::Menu::create(close, onward);

    // 3. The panels of the comic's sheet.
    eng::FrameCache::shared().addSpriteFramesWithFile(page.sheet);
    storyState = state;
    eng::Ptr<eng::Sprite> made[kPanels];
    for (int i = 1; i <= page.panels; ++i) {
        made[i - 1] = eng::Sprite::createWithSpriteFrameName(frameName(page, i));
        made[i - 1]->setPosition(designPoint(page.starts[i - 1]));
    }

    // 4. The buttons in one place, both put away.
    close->setPosition(0.f, 0.f);
    onward->setPosition(0.f, 0.f);
    menu->setPosition(designPoint(eng::Vec2(kButtonsX, kButtonsY)));

    // 5. Children.
    for (int i = 0; i < page.panels; ++i) panels[i] = addChild(made[i], kPanelZ, eng::kNoTag);
    shade = addChild(backdrop, kShadeZ, eng::kNoTag);
    buttonMenu = addChild(menu, kMenuZ, eng::kNoTag);
    closeItem = close.get();
    continueItem = onward.get();
    offer(nullptr, closeItem);
    offer(nullptr, continueItem);

    // 6. Screen scale; the continue arrow stays mirrored.
    // The panels' and the buttons' scale.
    const float s = display::screenScale(winWidth);
    for (int i = 1; i <= page.panels; ++i) panel(i)->setScale(kPanelScale * s);
    closeItem->setScale(s);
    continueItem->setScale(-s, s);

    // 7. Panel 1 starts the page.
    slideIn(1, page.firstWait, restOf(*this, page, 1, false));
}

void StoryLayer::slideIn(int i, float wait, eng::Vec2 target) {
    const Page& page = *pageFor(storyState);
    using Step = void (StoryLayer::*)(eng::Node*);
    static constexpr Step kNext[] = {&StoryLayer::movePart2, &StoryLayer::movePart3, &StoryLayer::movePart4,
                                     &StoryLayer::movePart5, &StoryLayer::movePart6, &StoryLayer::movePart7};
    Step next = i < page.panels ? kNext[i - 1]
                                : (storyState == kComic1 ? &StoryLayer::finished : &StoryLayer::finished2);
    panel(i)->runAction(eng::Sequence::create(eng::DelayTime::create(wait), eng::MoveTo::create(kSlideTime, target),
                                              eng::CallFuncN::create(this, next)));
}

void StoryLayer::movePart(int i) {
    const Page* page = pageFor(storyState);
    if (!page || i > page->panels) return;
    eng::Sprite* p = panel(i);
    if (page->placesOnCue) {
        p->setDisplayFrameWithName(frameName(*page, i));
        p->setPosition(designPoint(page->starts[i - 1]));
        p->setOpacity(kOpaque);
    }
    slideIn(i, page->slides[i - 2].wait, restOf(*this, *page, i, false));
}

void StoryLayer::movePart2(eng::Node*) { movePart(2); }
void StoryLayer::movePart3(eng::Node*) { movePart(3); }
void StoryLayer::movePart4(eng::Node*) { movePart(4); }
void StoryLayer::movePart5(eng::Node*) { movePart(5); }
void StoryLayer::movePart6(eng::Node*) { movePart(6); }
void StoryLayer::movePart7(eng::Node*) { movePart(7); }

void StoryLayer::finished(eng::Node*) {
    offer(continueItem, closeItem);
    storyState = kComic1Complete;
}

void StoryLayer::finished2(eng::Node*) { offer(closeItem, continueItem); }

void StoryLayer::offer(eng::MenuItemSprite* shown, eng::MenuItemSprite* hidden) {
    if (shown) {
        shown->setVisible(true);
        shown->setEnabled(true);
    }
    hidden->setVisible(false);
    hidden->setEnabled(false);
}

void StoryLayer::pushContinue(eng::Ref*) {
    eng::AudioPlayer::shared().playEffect(kClick);
    const Page& page = *pageFor(kComic1Page2);
    for (int i = 1; i <= 3; ++i) panel(i)->setDisplayFrameWithName(frameName(page, i));
    storyState = kComic1Page2;
    continueItem->setVisible(false);
    for (eng::Sprite* p : panels)
        if (p) p->setOpacity(0);
    panel(1)->setPosition(designPoint(page.starts[0]));
    panel(1)->setOpacity(kOpaque);
    slideIn(1, page.firstWait, restOf(*this, page, 1, false));
}

void StoryLayer::pushBack(eng::Ref*) {
    eng::AudioPlayer::shared().playEffect(kClick);
    showAdsJNI("1");
    eng::log("In push Back Story!");
    if (WorldLevelScene* map = WorldLevelScene::sharedInstance())
        map->removeStoryLayer();
    else
        scenes::requestOverlayStoryRemoval();
}

void StoryLayer::touchesBegan(const eng::TouchSet&) {
    for (eng::Sprite* p : panels)
        if (p) p->stopAllActions();
    if (storyState == kComic1Complete) return;
    const Page* page = pageFor(storyState);
    if (!page) return;
    if (page->placesOnCue)
        for (int i = 1; i <= page->panels; ++i) {
            panel(i)->setDisplayFrameWithName(frameName(*page, i));
            panel(i)->setOpacity(kOpaque);
        }
    // In order: each place follows from the panels placed before it.
    for (int i = 1; i <= page->panels; ++i) panel(i)->setPosition(restOf(*this, *page, i, true));
    if (storyState == kComic1)
        offer(continueItem, closeItem);
    else
        offer(closeItem, continueItem);
}
