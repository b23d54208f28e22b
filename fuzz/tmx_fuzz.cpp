// The TMX reader on arbitrary bytes. External tilesets named "tilesheet.tsx"
// read a fixed good tileset; any other name reads the input itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include "eng/log.h"
#include "eng/render_queue.h"
#include "eng/texture.h"
#include "eng/tile_map.h"
#include "eng/tmx.h"

namespace {

const char kTsx[] =
    "<?xml version=\"1.0\"?><tileset name=\"t\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"84\" columns=\"14\">"
    "<image source=\"tilesheet.png\" width=\"448\" height=\"192\"/></tileset>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        eng::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    eng::resetLogOnce();  // the keys of once-only lines name the input's layers
    const eng::TmxFileReader reader = [data, size](const std::string& name) {
        if (name.size() >= 13 && name.compare(name.size() - 13, 13, "tilesheet.tsx") == 0)
            return eng::LoadResult<eng::Bytes>::success(eng::Bytes(kTsx, kTsx + sizeof kTsx - 1));
        return eng::LoadResult<eng::Bytes>::success(eng::Bytes(data, data + size));
    };
    eng::LoadResult<eng::TmxMap> map = eng::parseTmx(data, size, "maps/fuzz.tmx", reader);
    if (!map) return 0;
    // Every layer holds exactly its grid.
    for (const eng::TmxLayer& layer : map.value().layers) {
        if (layer.cells.size() != size_t(map.value().width) * size_t(map.value().height)) __builtin_trap();
    }
    // The map node over a small picture: whatever the cells say, drawing and
    // cell access stay inside the grid and the picture.
    static eng::Ptr<eng::Texture> picture =
        eng::Texture::createWithPixels(64, 48, std::vector<uint8_t>(64 * 48 * 4, 128));
    eng::Ptr<eng::TileMap> node =
        eng::TileMap::createWithData(map.value(), [](const eng::TmxTileset&) { return picture; });
    eng::RenderQueue queue;
    node->setScale(0.01f);
    node->visit(queue, eng::Affine::identity());
    for (const eng::Ptr<eng::TileLayer>& layer : node->layers()) {
        const int w = int(layer->layerSize().width), h = int(layer->layerSize().height);
        for (int k = 0; k < 8; ++k) {
            const int c = (k * 7919) % (w + 2) - 1, r = (k * 104729) % (h + 2) - 1;
            if (eng::Sprite* tile = layer->tileAt(c, r)) tile->setColor(eng::Color3B(150, 150, 150));
            layer->setTileGID(layer->tileGIDAt(c, r) + uint32_t(k), c, r);
        }
        layer->removeTileAt(0, 0);
    }
    node->visit(queue, eng::Affine::identity());
    for (const eng::Quad& q : queue.quads()) {
        for (const eng::Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr})
            if (!(v->u >= 0.f && v->u <= 1.f && v->v >= 0.f && v->v <= 1.f)) __builtin_trap();
    }
    return 0;
}
