/*
 * Changes scenes behind a grid of black squares that grow and shrink. create passes the colour to
 * initWithDuration; onEnter later builds the grid through addSquare and adds one transparent layer
 * whose actions call hideOutShowIn and then finish. The squares run on their own timers and take
 * no part in the swap, so the two timelines agree through the constants alone.
 */
#include "world_map/tile_grid_transition.h"

#include <cmath>

#include "app/display.h"
#include "eng/actions.h"
#include "eng/director.h"
#include "eng/layer.h"

namespace {

// One square of the grid is 20 x 20 design units.
constexpr float kSquare = 20.f;
// Below this window height a square keeps 20 pixels of height.
constexpr float kLowWindow = 320.f;
constexpr float kLowSquareHeight = 20.f;
// The design point the squares grow out from.
constexpr double kCentreX = 240.0, kCentreY = 160.0;
// A square waits its corner's design distance from the centre in thousandths
// of a second (0 to 0.4 s), grows, holds and shrinks: 0.2 + 0.4 + 0.2 s.
constexpr double kDelayPerUnit = 1.0 / 1000.0;
constexpr float kGrowTime = 0.2f;
// The hold equals the longest delay: the middle square (12, 8) is full from 0.2 s and starts to
// shrink at 0.6 s, just when the last one, (0, 0), is full. A shorter hold would uncover the
// middle before the swap.
constexpr float kHoldTime = 0.4f;
constexpr int kSquareZ = 10;
constexpr int kTimingZ = 2;

}  // namespace

eng::Ptr<TileGridTransition> TileGridTransition::create(float duration, eng::Scene* scene, eng::Color3B color) {
    eng::Ptr<TileGridTransition> t(new TileGridTransition);
    if (!t->initWithDuration(duration, scene, color)) return nullptr;
    return t;
}

bool TileGridTransition::initWithDuration(float duration, eng::Scene* scene, eng::Color3B color) {
    // The class name in the call matters: without it this class's two-argument override would be
    // chosen, which calls back here without end.
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    color_ = eng::Color4B(color.r, color.g, color.b, 0);
    return true;
}

bool TileGridTransition::initWithDuration(float duration, eng::Scene* scene) {
    return initWithDuration(duration, scene, eng::colors::black);
}

void TileGridTransition::onEnter() {
    TransitionScene::onEnter();
    // Has to come before duration() is read below, or the swap would be timed by the creator's
    // value.
    setDuration(kDuration);
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) addSquare(c, r);

    eng::Ptr<eng::LayerColor> timing = eng::LayerColor::create(color_);
    // The new scene stays hidden under the growing squares until hideOutShowIn at half time.
    inScene()->setVisible(false);
    addChild(timing, kTimingZ, kTimingLayerTag);
    const float half = duration() / 2.f;
    timing->runAction(eng::Sequence::create(eng::DelayTime::create(half),
                                            eng::CallFunc::create(this, &TransitionScene::hideOutShowIn),
                                            eng::DelayTime::create(half),
                                            eng::CallFunc::create(this, &TransitionScene::finish)));
}

void TileGridTransition::onExit() {
    TransitionScene::onExit();
    // The layer is found by its tag, as no pointer to it is kept.
    removeChildByTag(kTimingLayerTag, false);
}

void TileGridTransition::addSquare(int column, int row) {
    const eng::Size win = eng::Director::instance().winSize();
    const eng::Vec2 side = display::designPoint(kSquare, kSquare);
    // In a window 240 pixels high a square would be 15 pixels high; it keeps 20, while the rows
    // still stand 15 apart, so neighbours overlap.
    const float height = win.height < kLowWindow ? kLowSquareHeight : side.y;

    eng::Ptr<eng::LayerColor> square = eng::LayerColor::create(eng::Color4B(0, 0, 0, 0), side.x, height);
    addChild(square, kSquareZ);
    // A layer stands on its lower-left corner and scales about its centre.
    square->setPosition(display::designPoint(kSquare * column, kSquare * row));
    square->setScale(0.f);
    square->setOpacity(0);

    // Square (0, 0) waits (240 + 160) / 1000 = 0.4 s, square (23, 15) waits (220 + 140) / 1000 =
    // 0.36 s and square (12, 8) does not wait.
    const float delay = static_cast<float>(
        (std::fabs(kCentreX - kSquare * column) + std::fabs(kCentreY - kSquare * row)) * kDelayPerUnit);
    square->runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::ScaleTo::create(kGrowTime, 1.f),
                                            eng::DelayTime::create(kHoldTime), eng::ScaleTo::create(kGrowTime, 0.f)));
    // Runs beside the scaling with the same four times, so size and opacity rise and fall
    // together; change both sequences alike.
    square->runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::FadeIn::create(kGrowTime),
                                            eng::DelayTime::create(kHoldTime), eng::FadeOut::create(kGrowTime)));
}
