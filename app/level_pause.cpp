#include "app/level_pause.h"

// The overlay plugs its pause in here, checking that it is live first:
//     if (gameGUI* overlay = gameGUI::sharedInstance()) overlay->pushBreak();
// Until the overlay exists a level has nothing to pause.
void pauseRunningLevel() {}
