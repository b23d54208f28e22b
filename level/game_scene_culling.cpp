// What the level draws: the culling pass that hides what lies outside a
// window around the screen (and the guardian until its fight), the graphics
// level that drops backgrounds, clouds and decorations at the low levels,
// and the drawing order that lets each sheet draw in one call.
#include <algorithm>
#include <vector>

#include "eng/settings.h"
#include "level/game_scene.h"
#include "level/objects/object_record.h"

namespace {

// The culling window: the screen less the zoom's margins, widened by half a
// node (a portal by its whole width). Map objects and platforms reach down to
// the zoom's bottom margin and up to one and a half window heights; enemies
// up to the window's width.
struct Window {
    float W, H, zx, zy;

    bool acrossHalf(float x, float w) const { return zx - w / 2.f < x && x < W + w / 2.f - zx; }
    bool acrossWhole(float x, float w) const { return zx - w < x && x < W + w - zx; }
    bool upToTall(float y, float h) const { return zy - h / 2.f < y && y < 1.5f * H + h / 2.f - zy; }
    bool upToWide(float y, float h) const { return zy - h / 2.f < y && y < W + h / 2.f - zy; }
};

template <class T, class Test>
void cull(eng::Array<T>* nodes, eng::Vec2 offset, Test visible) {
    if (!nodes) return;
    for (const eng::Ptr<T>& n : *nodes) {
        const eng::Vec2 p = n->position() + offset;
        const eng::Size s = n->contentSize();
        n->setVisible(visible(p, s, *n));
    }
}

}  // namespace

void GameScene::checkVisibility() {
    const Window win{winWidth, winHeight, zoomOffsetX, zoomOffsetY};
    const eng::Vec2 map = tileMap->position();
    const eng::Vec2 own;

    // The rainbows are never hidden on their far side.
    if (goalRainbow)
        goalRainbow->setVisible(goalRainbow->positionX() <
                                win.W + goalRainbow->contentSize().width / 2.f - win.zx);
    if (startRainbow)
        startRainbow->setVisible(startRainbow->positionX() >=
                                 win.zx - startRainbow->contentSize().width / 2.f);

    if (waterSurfaces)
        for (const eng::Ptr<Waves>& surface : *waterSurfaces) {
            const float x = surface->positionX() + map.x;
            surface->setVisible(x < win.W - win.zx && x > win.zx - surface->bounds.size.width);
            surface->getPlayerPos(map);
        }

    cull(mapObjects.get(), map, [&](eng::Vec2 p, eng::Size s, const eng::Sprite&) {
        return win.acrossHalf(p.x, s.width) && win.upToTall(p.y, s.height);
    });
    // At graphics level 1 decorations keep the hiding the graphics level gave them.
    if (performanceLevel > 1)
        cull(decorations.get(), map,
             [&](eng::Vec2 p, eng::Size s, const eng::Sprite&) { return win.acrossHalf(p.x, s.width); });
    cull(portals.get(), own,
         [&](eng::Vec2 p, eng::Size s, const eng::Sprite&) { return win.acrossWhole(p.x, s.width); });
    // The guardian waits unseen until its fight and is seen all through it.
    cull(enemies.get(), own, [&](eng::Vec2 p, eng::Size s, const eng::Sprite& e) {
        if (e.objKind == level::obj::enemy::kGuardian) return bossFightStarted;
        return win.acrossHalf(p.x, s.width) && win.upToWide(p.y, s.height);
    });
    cull(platforms.get(), own, [&](eng::Vec2 p, eng::Size s, const eng::Sprite&) {
        return win.acrossHalf(p.x, s.width) && win.upToTall(p.y, s.height);
    });
    cull(waterLayers.get(), own, [&](eng::Vec2 p, eng::Size s, const eng::LayerGradient&) {
        return p.x < win.W - win.zx && p.x > win.zx - s.width;
    });
}

void GameScene::setPerformanceLevel(int level) {
    eng::Settings::shared().setInt("performanceLevel", level);
    eng::Settings::shared().flush();
    performanceLevel = level;
    // Level 1 drops the backgrounds, clouds and decorations, level 2 only the
    // backgrounds; an unknown level leaves the looks alone.
    if (level >= 1 && level <= 4) {
        const bool backgrounds = level >= 3;
        const bool extras = level >= 2;
        if (background1) background1->setVisible(backgrounds);
        if (background2) background2->setVisible(backgrounds);
        if (clouds)
            for (const eng::Ptr<eng::Sprite>& cloud : *clouds) cloud->setVisible(extras);
        if (decorations)
            for (const eng::Ptr<eng::Sprite>& decoration : *decorations) decoration->setVisible(extras);
    }
    if (waterSurfaces)
        for (const eng::Ptr<Waves>& surface : *waterSurfaces) surface->setPerformanceLevel(level);
}

void GameScene::groupByPicture(eng::Node* parent) {
    // Siblings of one z draw in order of arrival; what shares a picture goes
    // together, in the order its first one came, so that each picture of the
    // z is one run of quads.
    std::vector<eng::Node*> order;
    const std::vector<eng::Ptr<eng::Node>>& children = parent->children();
    order.reserve(children.size());
    for (const eng::Ptr<eng::Node>& c : children) order.push_back(c.get());
    auto pictureOf = [](const eng::Node* n) -> const void* {
        const auto* s = dynamic_cast<const eng::Sprite*>(n);
        return s ? s->texture() : nullptr;
    };
    std::vector<const void*> firstSeen;
    std::vector<size_t> rank(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        const void* p = pictureOf(order[i]);
        const size_t at = size_t(std::find(firstSeen.begin(), firstSeen.end(), p) - firstSeen.begin());
        if (at == firstSeen.size()) firstSeen.push_back(p);
        rank[i] = at;
    }
    std::vector<size_t> byPicture(order.size());
    for (size_t i = 0; i < order.size(); ++i) byPicture[i] = i;
    std::stable_sort(byPicture.begin(), byPicture.end(), [&](size_t a, size_t b) {
        if (order[a]->zOrder() != order[b]->zOrder()) return order[a]->zOrder() < order[b]->zOrder();
        return rank[a] < rank[b];
    });
    for (size_t i : byPicture) parent->reorderChild(order[i], order[i]->zOrder());
}
