// A scene that shows the placeholder pack: one sprite of each sheet (its
// first frame), every picture and tile set, a label in each font with all
// its characters, and the first level's map, each fitted into a cell of a
// grid over the window. It loads what it shows through the engine, as the
// game's scenes do, so a missing or broken file shows in the log.
#pragma once

#include <vector>

#include "eng/scene.h"
#include "pack/manifest.h"

namespace pack_test {

struct SamplerItem {
    const pack::Entry* entry;
    eng::Node* node;  // centred in its cell
};

// `items`, when given, receives what was placed where.
eng::Ptr<eng::Scene> makePackSampler(const pack::Manifest& manifest, std::vector<SamplerItem>* items = nullptr);

}  // namespace pack_test
