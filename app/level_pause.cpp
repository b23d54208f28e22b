#include "app/level_pause.h"

#include "level_ui/game_gui.h"

// Outside a level there is no overlay, and a gone one has cleared its
// pointer: check it first.
void pauseRunningLevel() {
    if (gameGUI* overlay = gameGUI::sharedInstance()) overlay->pushBreak();
}
