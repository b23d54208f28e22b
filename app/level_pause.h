// What the background step does while a level is live ("inGame"): the
// in-level overlay's pause, which opens the pause menu when play is running
// and silences the music itself.
#pragma once

void pauseRunningLevel();
