// The counters along the top edge, the services the level scene calls, the
// overlay's frame step with the level clock, the icon animation and the
// control-button looks.
#include "app/saved_counter.h"
#include "eng/actions.h"
#include "eng/audio_player.h"
#include "eng/log.h"
#include "level_ui/game_gui.h"
#include "level_ui/screen_parts.h"

using eng::Blink;
using eng::DelayTime;
using eng::EaseInOut;
using eng::FadeOut;
using eng::FadeTo;
using eng::Repeat;
using eng::RotateBy;
using eng::ScaleTo;
using eng::Sequence;
using screen::play;

namespace {

// Tags of the looks that replace their own earlier run on a HUD piece; a
// slide running on the same piece goes on.
constexpr int kHealthLookTag = 0x4E1;
constexpr int kPotWobbleTag = 0x4E2;
constexpr int kScoreFlashTag = 0x4E3;

// Stopping the earlier run first means a quick second pickup restarts the look instead of having
// two scale or fade runs work on one node. The node must not be null.
void runTagged(eng::Node* node, int tag, const eng::Ptr<eng::Action>& look) {
    node->stopActionByTag(tag);
    look->setTag(tag);
    node->runAction(look);
}

void show(eng::LabelBMFont* label, const char* fmt, int value) {
    if (label) label->setString(eng::format(fmt, value));
}

// A heart or the armour grows and settles back.
void healthPulse(eng::Node* icon) {
    // The armour icon can be null, so the check sits here and callers need none.
    if (!icon) return;
    runTagged(icon, kHealthLookTag,
              Sequence::create(ScaleTo::create(0.1f, 0.9f), DelayTime::create(0.4f), ScaleTo::create(0.3f, 0.65f)));
}

// A lost heart blinks and dims.
void healthLoss(eng::Node* icon) {
    if (!icon) return;
    // The fade ends at 100, the same dim opacity that addHerz and gameOver give a missing heart.
    runTagged(icon, kHealthLookTag, Sequence::create(Blink::create(1.0f, 3), FadeTo::create(0.1f, 100)));
}

}  // namespace

// Both sequences end at fixed scales, 0.9 for the icon and 0.8 for the label, so pulses that
// overlap still settle at the normal size. Neither node may be null.
void gameGUI::pulseCounter(eng::Node* icon, eng::Node* label, float iconPeak) {
    icon->runAction(Sequence::create(ScaleTo::create(0.2f, iconPeak), ScaleTo::create(0.2f, 0.9f)));
    label->runAction(Sequence::create(ScaleTo::create(0.2f, 1.0f), ScaleTo::create(0.2f, 0.8f)));
}

void gameGUI::extraLife() {
    lives = addToCounter(lives, 1);
    show(livesLabel, "%02d", lives);
    play("GetALife.ogg");
    livesIcon->runAction(
        Sequence::create(ScaleTo::create(0.2f, 1.1f), Blink::create(1.5f, 5), ScaleTo::create(0.2f, 0.9f)));
    livesLabel->runAction(
        Sequence::create(ScaleTo::create(0.2f, 1.0f), Blink::create(1.5f, 5), ScaleTo::create(0.2f, 0.8f)));
}

// The count on show wraps at 100 and pays a life, while coinTotal keeps the sum without wrapping.
// One subtraction is enough because callers add 1 or 10 at a time.
void gameGUI::countCoins(int n) {
    coins = addToCounter(coins, n);
    coinTotal = addToCounter(coinTotal, n);
    // The wrap comes before the label, so 100 is never shown.
    if (coins >= 100) {
        // Subtracting keeps the remainder: 95 coins plus 10 make 105, which gives one life and
        // leaves 5.
        coins -= 100;
        extraLife();
    }
    show(coinLabel, "%02d", coins);
}

void gameGUI::addCoin() {
    play("CoinCollect.wav");
    if (graphicsLevel > 2) pulseCounter(coinIcon, coinLabel, 1.1f);
    countCoins(1);
}

// The number picks the flag and the icon to light up. Any value outside 1 to 3 still plays the
// sound and pays the ten coins, which can bring an extra life through countCoins.
void gameGUI::addGoldTopf(int n) {
    play("GoldCupCollecting.ogg");
    eng::Sprite* icon = nullptr;
    if (n == 1) {
        topfA = true;
        icon = topfIcon1;
    } else if (n == 2) {
        topfB = true;
        icon = topfIcon2;
    } else if (n == 3) {
        topfC = true;
        icon = topfIcon3;
    }
    if (icon) {
        icon->setOpacity(255);
        // The turns of 10, -20 and 10 degrees add up to 0, so a full run leaves the icon upright.
        runTagged(icon, kPotWobbleTag,
                  Sequence::create(ScaleTo::create(0.1f, 0.9f), RotateBy::create(0.3f, 10.f),
                                   RotateBy::create(0.6f, -20.f), RotateBy::create(0.3f, 10.f),
                                   ScaleTo::create(0.3f, 0.65f)));
    }
    countCoins(10);
}

void gameGUI::addZapfen() {
    if (graphicsLevel > 2) pulseCounter(zapfenIcon, zapfenLabel, 1.0f);
    play("PineconeCollect.wav");
    const int before = zapfen;
    zapfen = addToCounter(zapfen, 1);
    if (zapfen > zapfenCap) zapfen = zapfenCap;
    // Only the step from 0 to 1 brings the throw button in; later cones find it already shown, and
    // a second fade would be pointless.
    if (before == 0 && zapfen == 1) shootButtonIcon->runAction(FadeTo::create(0.5f, 200));
    show(zapfenLabel, "%02d", zapfen);
}

// Call this only with at least one cone left: the count is not clamped here, and the button fades
// out only when it lands exactly on 0.
void gameGUI::subZapfen() {
    zapfen -= 1;
    show(zapfenLabel, "%02d", zapfen);
    if (zapfen == 0) shootButtonIcon->runAction(FadeOut::create(0.5f));
}

// Only the target value changes here. Update lets the number on the label run after it.
void gameGUI::addPunkte(int points) {
    score = addToCounter(score, points);
    // Guardian levels flash the score while the bar is not up.
    if (wizardBalkenFrame && !wizardBalkenFrame->isVisible()) {
        // The flash ends at opacity 0, hiding the score again. New points within its 5 seconds
        // restart it, so the score stays readable during a series.
        runTagged(scoreLabel, kScoreFlashTag,
                  Sequence::create(FadeTo::create(0.2f, 255), DelayTime::create(4.f), FadeTo::create(0.8f, 0)));
    }
}

// Health 4 means three hearts plus armour. A heart beyond the limit only plays the sound: with
// armour 5 falls back to 4, without it 4 falls back to 3.
void gameGUI::addHerz() {
    health = addToCounter(health, 1);
    play("CollectingLife.ogg");
    if (health == 2) {
        healthIcon1->setOpacity(255);
        healthIcon2->setOpacity(255);
        healthIcon3->setOpacity(100);
        healthPulse(healthIcon2);
    } else if (health == 3) {
        healthIcon1->setOpacity(255);
        healthIcon2->setOpacity(255);
        healthIcon3->setOpacity(255);
        healthPulse(healthIcon3);
    } else if (armourAllowed) {
        if (health == 4) {
            healthIcon1->setOpacity(255);
            healthIcon2->setOpacity(255);
            healthIcon3->setOpacity(255);
            if (armourIcon) armourIcon->setOpacity(255);
            healthPulse(armourIcon);
        } else {
            health = 4;
        }
    } else {
        health = 3;
    }
}

// Returns the health left. At 0 it leaves before any look or sound and does not end the level
// itself, so the caller has to act on the result.
int gameGUI::subHerz() {
    // gameOver has already set the health for the next try, and a late hit must not take from it.
    if (levelLost) return 0;
    health = addToCounter(health, -1);
    const int h = health;
    if (h == 0) return 0;
    if (armourAllowed && h == 3) {
        healthLoss(armourIcon);
    } else if (h == 1) {
        healthIcon1->setOpacity(255);
        healthIcon3->setOpacity(100);
        healthLoss(healthIcon2);
    } else if (h == 2) {
        healthIcon1->setOpacity(255);
        healthIcon2->setOpacity(255);
        healthLoss(healthIcon3);
    }
    play("LooseShamrock.ogg");
    return h;
}

// Sets the bonus rather than adding to it. With 20 seconds still to be paid out, a second pickup
// brings the rest back to 50, not to 70.
void gameGUI::addTime() { bonusSeconds = 50; }

void gameGUI::addItem() { items = addToCounter(items, 1); }

void gameGUI::addStone() { steine = addToCounter(steine, 1); }

// Once the frame is visible, addPunkte no longer flashes the score.
void gameGUI::addWizardBalken() {
    if (wizardBalkenBack) wizardBalkenBack->setVisible(true);
    if (wizardBalken) wizardBalken->setVisible(true);
    if (wizardBalkenFrame) wizardBalkenFrame->setVisible(true);
    if (levelNumber == 64) {
        // The final fight: fresh time, no pine cones.
        timeLeft = 300;
        zapfen = 0;
        if (zapfenLabel) zapfenLabel->setString("00");
        shootButtonIcon->runAction(FadeOut::create(0.5f));
    }
}

void gameGUI::hitGuardian() {
    if (!wizardBalken) return;
    const double full = hudScale;
    // The share per hit shrinks with the level. Level 8 gives a divisor of 3, so a hit takes a
    // third of hudScale; level 64 gives 10, so a hit takes a tenth.
    const double left = static_cast<double>(wizardBalken->scaleX()) - full / (levelNumber * 0.125 + 2.0);
    wizardBalken->setScaleX(static_cast<float>(left));
    guardianBarScale = static_cast<float>(left);
    // Compared in double: a bar left at 0.05f, just above 0.05, is not empty yet.
    if (guardianBarScale <= 0.05) {
        if (wizardBalkenBack) wizardBalkenBack->runAction(FadeOut::create(0.3f));
        wizardBalken->runAction(FadeOut::create(0.3f));
        if (wizardBalkenFrame) wizardBalkenFrame->runAction(FadeOut::create(0.3f));
    }
}

void gameGUI::Update() {
    if (bonusSeconds > 0) {
        // One second moves over per step, so the player sees the clock count up.
        bonusSeconds -= 1;
        timeLeft += 1;
        show(timeLabel, "%03d", timeLeft);
    }

    // One second is 61 frames of this step.
    if (secondTick != 100) {
        // The value 100 holds the clock, and counting never reaches it because the tick restarts
        // at 1 after 61. startBGSound sets 0 to let the time run.
        if (secondTick > 60) {
            secondTick = 1;
            Time();
        } else {
            secondTick += 1;
        }
    }

    if (score > shownScore) {
        // Each step is smaller than the gap that selects it, so the shown score never overshoots.
        // A gap of 600 drops by 114 to 486, then by 52 at a time, and the last points count
        // singly.
        const int gap = score - shownScore;
        if (gap > 500)
            shownScore += 114;
        else if (gap > 170)
            shownScore += 52;
        else if (gap > 30)
            shownScore += 11;
        else if (gap > 10)
            shownScore += 2;
        else
            shownScore += 1;
        show(scoreLabel, "%08d", shownScore);
    }
}

void gameGUI::Time() {
    if (timeOver) return;
    if (timeLeft > 0) {
        timeLeft -= 1;
        if (timeLeft == 100) {
            play("SecondsRemaining.ogg");
            // A shake while the label swells and settles: 1.44 s in all.
            auto turn = [](float d, float deg) { return EaseInOut::create(RotateBy::create(d, deg), 2.f); };
            // The swings of 25 and -25 cancel out and the outer turns of 12.5 do too, so the label
            // ends at its starting angle.
            timeLabel->runAction(Sequence::create(
                turn(0.08f, -12.5f), Repeat::create(Sequence::create(turn(0.16f, 25.f), turn(0.16f, -25.f)), 4),
                turn(0.08f, 12.5f)));
            timeLabel->runAction(
                Sequence::create(ScaleTo::create(0.3f, 1.0f), DelayTime::create(0.84f), ScaleTo::create(0.3f, 0.8f)));
        }
    } else {
        // Set before the call because gameOver picks the time-over title by it; it also keeps
        // later ticks from ending the level again.
        timeOver = true;
        gameOver();
    }
    // "000" shows one step before the level ends.
    show(timeLabel, "%03d", timeLeft);
}

void gameGUI::animationTick(float) {
    int& i = coinFrameIndex;
    int& j = clockFrameIndex;
    const float A = cellHeight, B = cellWidth;
    if (coinIcon) coinIcon->setTextureRect(eng::Rect(0.f, i * A, B, A));
    if (timeIcon) timeIcon->setTextureRect(eng::Rect(0.f, j * A, B, A));
    // The cone shares the coin's counter: it runs through rows 0 to 7, then rests on row 1 for the
    // other eight ticks.
    if (zapfenIcon) zapfenIcon->setTextureRect(i <= 7 ? eng::Rect(0.f, i * A, B, A) : eng::Rect(0.f, A, B, A));
    // The coin has 16 rows and the clock 12, so each needs its own counter.
    i = i + 1 > 15 ? 0 : i + 1;
    j = j + 1 > 11 ? 0 : j + 1;
}

namespace {
// The scale is set from s, not from the current scale, so repeated presses do not make the button
// grow.
void look(eng::Sprite* button, bool pressed, const char* released, const char* down, float s) {
    if (!button) return;
    button->setDisplayFrameWithName(pressed ? down : released);
    // Worked out in double and stored as a float (1.05f * s is a step off at 480 wide).
    button->setScale(pressed ? static_cast<float>(1.05 * s) : s);
}
}  // namespace

void gameGUI::rightButton(bool pressed) {
    look(rightButtonIcon, pressed, "Button_Right.png", "Button_Right_p.png", hudScale);
}

void gameGUI::leftButton(bool pressed) { look(leftButtonIcon, pressed, "Button_Left.png", "Button_Left_p.png", hudScale); }

void gameGUI::jumpButton(bool pressed) { look(jumpButtonIcon, pressed, "Button_Jump.png", "Button_Jump_p.png", hudScale); }

// Only picture and size change here; the opacity stays with the cone count.
void gameGUI::shootButton(bool pressed) {
    look(shootButtonIcon, pressed, "Button_Shoot.png", "Button_Shoot_p.png", hudScale);
}
