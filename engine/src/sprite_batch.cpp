#include "eng/sprite_batch.h"

#include "eng/log.h"
#include "eng/texture_cache.h"

namespace eng {

Ptr<SpriteBatch> SpriteBatch::create(const std::string& file, int capacity) {
    LoadResult<Ptr<Texture>> texture = TextureCache::shared().load(file);
    if (!texture) {
        if (texture.error() == file + ": file not found") {
            logOnce("missing file: " + file, "missing file: %s", file.c_str());
        } else {
            logOnce("missing file: " + file, "missing file: %s (%s)", file.c_str(), texture.error().c_str());
        }
        return createWithTexture(nullptr, capacity);
    }
    return createWithTexture(texture.value().get(), capacity);
}

Ptr<SpriteBatch> SpriteBatch::createWithTexture(Texture* texture, int capacity) {
    Ptr<SpriteBatch> batch(new SpriteBatch);
    batch->init();
    batch->texture_ = texture;
    batch->capacity_ = capacity > 0 ? capacity : 0;
    // Children share the texture, so the render queue merges their quads
    // into a single command.
    return batch;
}

}  // namespace eng
