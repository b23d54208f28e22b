// The sprite-sheet reader on arbitrary bytes; accepted sheets become frames
// of the frame cache on a small texture, shown on a sprite and drawn, and
// are removed again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "eng/frame_cache.h"
#include "eng/log.h"
#include "eng/render_queue.h"
#include "eng/sprite.h"
#include "eng/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        eng::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    eng::LoadResult<eng::SheetData> sheet = eng::parseSpriteSheet(data, size, "fuzz.plist");
    if (!sheet) return 0;
    eng::Ptr<eng::Texture> texture = eng::Texture::createWithPixels(8, 8, std::vector<uint8_t>(8 * 8 * 4, 255));
    eng::FrameCache& cache = eng::FrameCache::shared();
    cache.addSheet("fuzz.plist", sheet.value(), texture);
    eng::RenderQueue queue;
    eng::Ptr<eng::Sprite> sprite = eng::Sprite::create();
    for (const eng::SheetFrame& f : sheet.value().frames) {
        eng::SpriteFrame* frame = cache.spriteFrameByName(f.name);
        if (frame && frame->texture() != texture.get()) __builtin_trap();
        sprite->setDisplayFrame(frame);
        sprite->visit(queue, eng::Affine::identity());
        if (queue.quads().size() > 4096) queue.clear();
    }
    cache.removeSpriteFramesFromFile("fuzz.plist");
    if (cache.count() != 0) __builtin_trap();
    return 0;
}
