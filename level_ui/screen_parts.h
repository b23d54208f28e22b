// Small pieces the pause menu and the end screens share: their timings, the
// way their pictures come in, and the window measures of the design space.
#pragma once

#include "app/display.h"
#include "eng/actions.h"
#include "eng/audio_player.h"
#include "eng/director.h"
#include "eng/node.h"

namespace screen {

// The slide of the pause menu's pieces, one window width, and the shade behind it.
constexpr float kPauseSlideSeconds = 0.45f;
constexpr float kPauseSlideDesign = 480.f;
// The shade behind the pause menu and the end screens.
constexpr uint8_t kShadeOpacity = 120;
constexpr float kEndShadeSeconds = 1.f;
// An end screen's picture waits for the HUD to leave, then fades in.
constexpr float kLateFadeDelay = 1.1f;
constexpr float kLateFadeSeconds = 0.6f;
// End-screen pieces stand this many design units above their named place.
constexpr float kRaiseDesign = 25.f;
// The end screens' buttons stand on one line.
constexpr float kButtonLineDesign = 90.f;

inline void play(const char* effect) { eng::AudioPlayer::shared().playEffect(effect); }

// A design height (0 to 320) in window pixels, in float arithmetic.
inline float designY(float y) { return y * eng::Director::instance().winSize().height / display::kDesignHeight; }
// A design width (0 to 480) in window pixels, in float arithmetic.
inline float designX(float x) { return x * eng::Director::instance().winSize().width / display::kDesignWidth; }

// Moves a node up by the raise of the end screens.
inline void raise(eng::Node* node) { node->setPosition(node->position() + eng::Vec2(0.f, designY(kRaiseDesign))); }

// Waits for the HUD to leave, then fades in.
inline eng::Ptr<eng::Action> lateFadeIn() {
    return eng::Sequence::create(eng::DelayTime::create(kLateFadeDelay), eng::FadeIn::create(kLateFadeSeconds));
}

// Transparent now, fading in late.
inline void fadeInLate(eng::Node* node) {
    node->setOpacity(0);
    node->runAction(lateFadeIn());
}

// The backdrop pictures fill the window.
inline eng::Vec2 backdropScale() { return display::backdropScale(eng::Director::instance().winSize()); }

}  // namespace screen
