/*
 * Walks the manifest once to turn entries into nodes, then lays out the grid, whose shape depends
 * on how many nodes came out. Asset folders and the director's window size must be set before the
 * call, because loading and layout read them.
 */
#include "pack_sampler.h"

#include <algorithm>
#include <cmath>

#include "eng/director.h"
#include "eng/frame_cache.h"
#include "eng/label_bmfont.h"
#include "eng/layer.h"
#include "eng/sprite.h"
#include "eng/tile_map.h"
#include "eng/utf8.h"
#include "pack/pixel_font.h"

namespace pack_test {
namespace {

// Scales a node into the cell and centres it there.
void fitInto(eng::Node* node, const eng::Rect& cell) {
    const eng::Size s = node->contentSize();
    // The smaller ratio keeps the proportions: a 160 x 80 node in an 80 x 80 cell gets 0.5. A node
    // without area gets 1 instead of a division by zero.
    const float k = s.width > 0 && s.height > 0 ? std::min(cell.size.width / s.width, cell.size.height / s.height) : 1.f;
    node->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    node->setScale(std::min(k, 1.f));
    node->setPosition(cell.midX(), cell.midY());
}

}  // namespace

eng::Ptr<eng::Scene> makePackSampler(const pack::Manifest& m, std::vector<SamplerItem>* placed) {
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    eng::Ptr<eng::Layer> layer = eng::Layer::create();
    scene->addChild(layer);

    std::vector<eng::Ptr<eng::Node>> items;
    // Matches items index by index; an entry that yields no node, such as a sound, adds nothing to
    // either list.
    std::vector<const pack::Entry*> entries;
    std::string allChars;
    for (const pack::Glyph& g : pack::pixelFont()) allChars += eng::encodeUtf8(g.codepoint);
    for (const pack::Entry& e : m.entries) {
        switch (e.kind) {
            case pack::Kind::Sheet:
                eng::FrameCache::shared().addSpriteFramesWithFile(e.name);
                items.push_back(eng::Sprite::createWithSpriteFrameName(e.frames.front().name));
                break;
            case pack::Kind::Picture:
            case pack::Kind::Strip:
            case pack::Kind::TileSet:
                items.push_back(eng::Sprite::create(e.name));
                break;
            case pack::Kind::Font:
                items.push_back(eng::LabelBMFont::create(allChars, e.name));
                break;
            case pack::Kind::Map:
                if (e.name == "Level1.tmx") {
                    eng::Ptr<eng::TileMap> map = eng::TileMap::create(e.name);
                    if (map) items.push_back(map);
                }
                break;
            case pack::Kind::Sound:
            case pack::Kind::Music:
            case pack::Kind::Route: break;
        }
        while (entries.size() < items.size()) entries.push_back(&e);
    }
    const eng::Size win = eng::Director::instance().winSize();
    const int n = int(items.size());
    // Aims at square cells: 20 items in 480 x 320 give ceil(sqrt(30)) = 6 columns and 4 rows of 80
    // x 80. The minimum of 1 keeps an empty manifest from dividing by zero below.
    const int cols = std::max(1, int(std::ceil(std::sqrt(n * win.width / win.height))));
    const int rows = (n + cols - 1) / cols;
    const float cw = win.width / float(cols), ch = win.height / float(std::max(rows, 1));
    for (int i = 0; i < n; ++i) {
        // y points up, so rows are counted down from the top edge.
        const eng::Rect cell(float(i % cols) * cw, win.height - float(i / cols + 1) * ch, cw, ch);
        fitInto(items[size_t(i)].get(), cell);
        layer->addChild(items[size_t(i)].get());
        // The entry pointer leads into m, so the manifest must outlive the list.
        if (placed) placed->push_back({entries[size_t(i)], items[size_t(i)].get()});
    }
    return scene;
}

}  // namespace pack_test
