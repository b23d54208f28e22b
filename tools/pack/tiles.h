// How a tile number looks in the placeholder tile sets: drawn after the
// terrain class the game gives the number, with the number written on it.
#pragma once

#include "pack/image.h"

namespace pack {

// Draws tile `number` into the T x T box at (x, y); `set` (1-9) tints it.
void drawTile(Image& img, int x, int y, int tileSize, int number, int set);

}  // namespace pack
