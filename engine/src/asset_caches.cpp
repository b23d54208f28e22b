#include "eng/asset_caches.h"

#include "eng/frame_cache.h"
#include "eng/label_bmfont.h"
#include "eng/texture_cache.h"

namespace eng {

// Frames first: they hold their sheets' textures.
void purgeAssetCaches() {
    FrameCache::shared().removeAllSpriteFrames();
    TextureCache::shared().removeAllTextures();
    LabelBMFont::purgeCachedFonts();
}

}  // namespace eng
