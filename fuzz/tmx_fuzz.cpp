// The TMX reader on arbitrary bytes. External tilesets named "tilesheet.tsx"
// read a fixed good tileset; any other name reads the input itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include "eng/log.h"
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
    const eng::TmxFileReader reader = [data, size](const std::string& name) {
        if (name.size() >= 13 && name.compare(name.size() - 13, 13, "tilesheet.tsx") == 0)
            return eng::LoadResult<eng::Bytes>::success(eng::Bytes(kTsx, kTsx + sizeof kTsx - 1));
        return eng::LoadResult<eng::Bytes>::success(eng::Bytes(data, data + size));
    };
    eng::LoadResult<eng::TmxMap> map = eng::parseTmx(data, size, "maps/fuzz.tmx", reader);
    if (map) {
        // Every layer holds exactly its grid.
        for (const eng::TmxLayer& layer : map.value().layers) {
            if (layer.cells.size() != size_t(map.value().width) * size_t(map.value().height)) __builtin_trap();
        }
    }
    return 0;
}
