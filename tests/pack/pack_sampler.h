// A scene that shows the placeholder pack: one sprite of each sheet (its
// first frame), every picture and tile set, a label in each font with all
// its characters, and the first level's map, each fitted into a cell of a
// grid over the window. It loads what it shows through the engine, as the
// game's scenes do, so a missing or broken file shows in the log.
#pragma once

#include "eng/scene.h"
#include "pack/manifest.h"

namespace pack_test {

eng::Ptr<eng::Scene> makePackSampler(const pack::Manifest& manifest);

}  // namespace pack_test
