// What the map's source files share inside world_map/: the strides, the
// world styles' sheets and page dots, the strip's rest places and small
// node helpers. The window classes are the shell's (app/display.h).
#pragma once

#include <string>

#include "eng/node.h"
#include "eng/ref.h"
#include "eng/sprite.h"
#include "eng/types.h"

namespace map_common {

// Design units between two worlds on the strip, and between the two pages
// of a level map.
inline constexpr float kWorldStride = 240.f;
inline constexpr float kPageStride = 580.f;

// A page dot not lit: the world left, or the level page not shown.
inline constexpr eng::Color3B kDimDot{75, 75, 75};

// The sprite sheet of world 1..8 (its backgrounds, clouds and the frames
// every world names alike); null for other worlds. Worlds 4 to 8 use the
// sheets 5, 8, 9, 6 and 4.
const char* worldSheet(int world);

// Whether the level map of world 1..8 dims the dot of the page not shown
// (worlds 1, 2, 3 and 6); false for other worlds.
bool dimsOtherPageDot(int world);

// The strip's rest place on the world map with world 1..9 (9 the island) in
// the middle, in design units: low under worlds 3, 4, 5, 8 and 9.
eng::Vec2 stripRest(int world);

// A sprite of a frame of the frame cache (a missing frame is logged once).
eng::Ptr<eng::Sprite> frameSprite(const std::string& name);
// Gives a door sprite built without a picture the frame `name`; with the
// frame missing (logged once) the door stays without one.
void showDoorFrame(eng::Sprite* door, const std::string& name);

// Multiplies both scales, so a mirrored node stays mirrored.
void multiplyScale(eng::Node* node, float factor);

}  // namespace map_common
