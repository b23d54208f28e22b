// The music track of each level ("World_1.mp3" to "World_8.mp3").
#pragma once

// The level's track, or null for a number outside 1 to 64.
const char* levelMusicTrack(int level);
