// Water bodies: one per run of surface tiles, made at the run's leftmost
// cell. The surface (a Waves node) is a child of the tile map; the colour
// bands under it are gradient layers, children of the level layer, listed
// in `waterLayers` so that the world scroll moves them with the map.
#include <cmath>

#include "eng/layer.h"
#include "eng/texture_cache.h"
#include "level/game_scene.h"
#include "level/objects/objects.h"
#include "level/tile_classes.h"
#include "level/waves.h"

namespace level::obj {

namespace {

// The longest body measured, in tiles.
constexpr int kMaxDepth = 101;
constexpr int kMaxWidth = 201;

struct WaterColours {
    eng::Color4B deepStart, deepEnd, middleStart, middleEnd, topStart, topEnd;
};

WaterColours waterColoursFor(int world) {
    switch (world) {
        case 2:
            return {{62, 70, 123, 240}, {73, 81, 155, 190}, {73, 81, 155, 190},
                    {85, 93, 189, 150}, {85, 93, 189, 150}, {0, 0, 0, 0}};
        case 3:
            return {{37, 116, 170, 220}, {45, 133, 209, 190}, {45, 133, 209, 190},
                    {55, 141, 216, 150}, {55, 141, 216, 150}, {0, 0, 0, 0}};
        case 5:
            return {{22, 102, 130, 220}, {28, 115, 160, 190}, {28, 115, 160, 190},
                    {35, 121, 165, 150}, {35, 121, 165, 150}, {0, 0, 0, 0}};
        case 8:
            return {{24, 110, 86, 220},  {29, 135, 97, 190},  {29, 135, 97, 190},
                    {35, 140, 102, 150}, {35, 140, 102, 150}, {0, 0, 0, 0}};
        default:  // 1, 4, 7
            return {{44, 67, 176, 220},  {44, 116, 154, 190}, {23, 116, 154, 190},
                    {27, 143, 143, 150}, {27, 143, 143, 150}, {0, 0, 0, 0}};
    }
}

eng::Ptr<eng::LayerGradient> band(eng::Color4B start, eng::Color4B end, float width, float height) {
    eng::Ptr<eng::LayerGradient> layer = eng::LayerGradient::create(start, end, eng::Vec2(0.f, 1.f));
    layer->changeWidthAndHeight(width, height);
    return layer;
}

}  // namespace

void placeWaterBody(GameScene& g, const ScanCell& at) {
    const int c = at.c, r = at.r;
    // The under-water world has none; a run makes one body, at its leftmost cell.
    if (g.world == 6 || tileAt(g.waterLayer, c - 1, r) == tile::kWaterSurface) return;
    int depth = 1;
    while (depth < kMaxDepth && tileAt(g.waterLayer, c, r + depth) == tile::kDeepWater) ++depth;
    int width = 1;
    while (width < kMaxWidth && tileAt(g.waterLayer, c + width, r) == tile::kWaterSurface) ++width;

    const float T = at.T;
    const float w = static_cast<float>(width) * T, d = static_cast<float>(depth) * T;
    eng::Ptr<Waves> surface = Waves::wavesWithBounds(eng::Rect(0, 0, w, d));
    // The surface switches the default to 16 bits; the level's own pictures stay at 32.
    eng::TextureCache::shared().setDefaultPixelFormat(eng::PixelFormat::RGBA8888);
    surface->setPosition(at.X(0.f), at.Y(1.f));
    surface->setDark(false);
    if (g.world == 5 || g.world == 8) surface->setDark(true);

    const float yTop = surface->positionY();
    const float x = at.X(0.f) - T;
    const WaterColours colours = waterColoursFor(g.world);
    eng::Ptr<eng::LayerGradient> deep = band(colours.deepStart, colours.deepEnd, w, d / 2.f);
    deep->setPosition(x, yTop - d);
    eng::Ptr<eng::LayerGradient> middle = band(colours.middleStart, colours.middleEnd, w, T);
    middle->setPosition(x, yTop - d);
    eng::Ptr<eng::LayerGradient> top = band(colours.topStart, colours.topEnd, w, T);
    top->setPosition(x, yTop - T);
    const float lightHeight = d / 2.f + 2.f * T;
    eng::Ptr<eng::LayerGradient> light = band({220, 220, 220, 120}, {120, 120, 120, 60}, w, lightHeight);
    light->setPosition(x, yTop - T - lightHeight);
    eng::Ptr<eng::LayerGradient> shine = band({120, 120, 120, 60}, {0, 0, 0, 0}, w, T);
    shine->setPosition(x, yTop - T);

    if (depth >= 3) {
        // Three bands fill the body: deep at the bottom, middle, top under the surface.
        const float middleHeight = std::floor(static_cast<float>(depth) / 3.f) * T;
        middle->changeHeight(middleHeight);
        deep->changeHeight(d - middleHeight - top->contentSize().height);
        middle->setPosition(x, top->positionY() - middleHeight);
        g.waterLayers->add(deep);
        g.addChild(deep, -1);
    }
    g.waterLayers->add(middle);
    g.addChild(middle, -1);
    g.waterLayers->add(top);
    g.addChild(top, -1);
    g.waterLayers->add(light);
    g.addChild(light, 0);
    g.waterLayers->add(shine);
    g.addChild(shine, 0);
    g.waterSurfaces->add(surface);
    g.tileMap->addChild(surface, 0);
}

}  // namespace level::obj
