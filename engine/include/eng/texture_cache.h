// Textures loaded from picture files, shared by file. The cache holds one
// reference to each; a texture nobody else holds is "unused".
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "eng/file_utils.h"
#include "eng/load_result.h"
#include "eng/texture.h"

namespace eng {

class TextureCache {
public:
    static TextureCache& shared();

    // The texture of a picture file (a game name found through FileUtils),
    // loaded on first use. Null when the file is missing or bad; the error
    // is logged.
    Texture* addImage(const std::string& name);
    // The same, with the error message for the caller. With a colour key,
    // every opaque pixel of that colour becomes transparent: a texture of
    // its own, apart from the plain picture, keyed again after a reload.
    LoadResult<Ptr<Texture>> load(const std::string& name, std::optional<Color3B> colourKey = {});
    // The same for a node the game asks for by file (sprite, batch, frame of
    // an animation): a failure logs "missing file: NAME" once per name, with
    // the fault when the file is there but bad.
    Texture* imageOrMissing(const std::string& name);

    // The cached plain texture of a game name, or null; loads nothing.
    Texture* textureForName(const std::string& name) const;
    bool contains(const Texture* texture) const;
    size_t count() const { return textures_.size(); }

    void removeTexture(const Texture* texture);
    // Drops the file's textures, plain and colour-keyed.
    void removeTextureForName(const std::string& name);
    // Drops every texture that only the cache still holds.
    void removeUnusedTextures();
    void removeAllTextures();

    // After a lost GL context: reads every texture's pixels again from its
    // file (the renderer uploads them anew). A texture whose file fails keeps
    // its pixels; the failure is logged. Returns the number reloaded.
    int reloadAllTextures();

    // Pixel format given to textures loaded from now on.
    void setDefaultPixelFormat(PixelFormat format) { defaultFormat_ = format; }
    PixelFormat defaultPixelFormat() const { return defaultFormat_; }

private:
    TextureCache() = default;
    // The file's full path, so one file is one texture, and its colour key
    // as 0xRRGGBB (-1 for none).
    struct Key {
        std::string path;
        int32_t colourKey;
        bool operator<(const Key& o) const { return path != o.path ? path < o.path : colourKey < o.colourKey; }
    };
    std::map<Key, Ptr<Texture>> textures_;
    PixelFormat defaultFormat_ = PixelFormat::RGBA8888;
};

}  // namespace eng
