// Operations of the pause menu, the tutorial and hint pictures and the lost
// and won screens. They are not built yet: their buttons and call-backs do
// nothing until then.
#include "level_ui/game_gui.h"

void gameGUI::touchesBegan(const eng::TouchSet&) {}

void gameGUI::pushBreak() {}
void gameGUI::pushResume() {}
void gameGUI::BreakVisibility() {}
void gameGUI::pushSound(eng::Ref*) {}
void gameGUI::pushMusic(eng::Ref*) {}
void gameGUI::pushPromoApp(eng::Ref*) {}

void gameGUI::Tutorial1() {}
void gameGUI::Tutorial2() {}
void gameGUI::finishTutorial() {}

// Until the lost screen is built: the flags the level scene relies on.
void gameGUI::gameOver() {
    if (levelLost || levelWon) return;
    levelLost = true;
    inputBlocked = true;
}
void gameGUI::LevelLostSound() {}
void gameGUI::pushRestart(eng::Ref*) {}
void gameGUI::pushMainMenu(eng::Ref*) {}

void gameGUI::gewonnen() {}
void gameGUI::GoldtopfSound(eng::Node*) {}
void gameGUI::TimePoints(eng::Node*) {}
void gameGUI::remUp(float) {}
void gameGUI::removeStoryLayer() {}
void gameGUI::pushNext(eng::Ref*) {}
void gameGUI::pushFacebook(eng::Ref*) {}
void gameGUI::pushTwitter(eng::Ref*) {}
