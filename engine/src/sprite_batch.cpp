#include "eng/sprite_batch.h"

#include "eng/texture_cache.h"

namespace eng {

Ptr<SpriteBatch> SpriteBatch::create(const std::string& file, int capacity) {
    return createWithTexture(TextureCache::shared().imageOrMissing(file), capacity);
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
