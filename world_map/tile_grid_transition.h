// The transition into a level: a grid of 24 x 16 black squares grows in from
// the centre of the window outwards, covers it, and shrinks away in the same
// order while the level takes over underneath. It always lasts 1.2 s,
// whatever duration its creator passes; the scenes swap at 0.6 s, when every
// square is fully grown.
//
//   director.replaceScene(TileGridTransition::create(0, level, colors::black).get());
#pragma once

#include "eng/ref.h"
#include "eng/scene.h"
#include "eng/transition.h"
#include "eng/types.h"

class TileGridTransition : public eng::TransitionScene {
public:
    // `duration` is kept until the transition starts, then replaced by 1.2 s.
    static eng::Ptr<TileGridTransition> create(float duration, eng::Scene* scene, eng::Color3B color);

    // The base initialisation, then the timing layer's red, green and blue.
    virtual bool initWithDuration(float duration, eng::Scene* scene, eng::Color3B color);
    // The same in black.
    bool initWithDuration(float duration, eng::Scene* scene) override;

    // Starts the squares and the timer of the swap and the finish.
    void onEnter() override;
    // Takes the timing layer off.
    void onExit() override;

    // The colour layer whose actions time the transition; it stays transparent.
    static constexpr int kTimingLayerTag = static_cast<int>(0xFADEFADEu);
    static constexpr float kDuration = 1.2f;
    static constexpr int kColumns = 24;
    static constexpr int kRows = 16;

protected:
    TileGridTransition() = default;

private:
    void addSquare(int column, int row);

    // The timing layer's colour; its opacity stays 0.
    eng::Color4B color_{0, 0, 0, 0};
};
