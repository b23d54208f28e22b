// Points: the one door through which every award reaches the score.
#include "eng/actions.h"
#include "eng/label_bmfont.h"
#include "eng/log.h"
#include "level/game_scene.h"
#include "level_ui/game_gui.h"

namespace {

// Every award reaches the score as half as much again.
constexpr double kAwardFactor = 1.5;

}  // namespace

// Every award reaches the score grown by the award factor, cut to a whole
// number; with a label the amount rises over the player.
void GameScene::Punkte(int points, bool showLabel) {
    const int shown = static_cast<int>(points * kAwardFactor);
    gui->addPunkte(shown);
    if (!showLabel) return;
    const float u = unit;
    eng::Ptr<eng::LabelBMFont> label = eng::LabelBMFont::create(eng::format("%d", shown), gameGUI::kFont);
    if (!label) return;
    label->setPosition(player->position() - tileMap->position() + eng::Vec2(0.f, 85.f * u));
    label->setScale(0.65f);
    tileMap->addChild(label, 5);
    label->runAction(eng::Sequence::create(eng::JumpBy::create(1.1f, eng::Vec2(0.f, 30.f * u), 40.f * u, 1),
                                           eng::CallFuncN::create(this, &GameScene::Loeschen2)));
    label->runAction(eng::Sequence::create(eng::DelayTime::create(0.5f), eng::FadeOut::create(0.5f)));
}
