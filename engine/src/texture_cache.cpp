/*
 * Loads PNG files into textures and keeps one texture for each pair of resolved path and colour
 * key. A load resolves the name, looks for the pair, and only on a miss reads, decodes, clears the
 * key colour and stores the result. The raw pointers handed out are owned by the cache, so a
 * caller that needs one beyond a removal must hold its own reference. Reloading refills the same
 * texture objects, which keeps existing references valid.
 */
#include "eng/texture_cache.h"

#include "eng/log.h"
#include "eng/png.h"

namespace eng {
namespace {

// Packed colours run from 0 to 0xFFFFFF, so -1 cannot clash with one, not even with black.
constexpr int32_t kPlain = -1;

// Red 255, green 0, blue 255 packs to 0xFF00FF.
int32_t keyValue(std::optional<Color3B> key) {
    return key ? (int32_t(key->r) << 16 | int32_t(key->g) << 8 | int32_t(key->b)) : kPlain;
}

// A tileset's colour key: the opaque pixels of that colour become
// transparent black; a half-transparent one was painted so on purpose.
void clearColourKey(std::vector<uint8_t>& rgba, int32_t key) {
    if (key == kPlain) return;
    const uint8_t r = uint8_t(key >> 16), g = uint8_t(key >> 8), b = uint8_t(key);
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        if (rgba[i] == r && rgba[i + 1] == g && rgba[i + 2] == b && rgba[i + 3] == 255)
            rgba[i] = rgba[i + 1] = rgba[i + 2] = rgba[i + 3] = 0;
    }
}

}  // namespace

TextureCache& TextureCache::shared() {
    static TextureCache instance;
    return instance;
}

LoadResult<Ptr<Texture>> TextureCache::load(const std::string& name, std::optional<Color3B> colourKey) {
    using R = LoadResult<Ptr<Texture>>;
    if (!FileUtils::isSafeName(name)) return R::failure(name + ": not a safe file name");
    const std::string path = FileUtils::shared().fullPathForName(name);
    if (path.empty()) return R::failure(name + ": file not found");
    // Keyed by the resolved path, so two names that lead to one file share a texture, while the
    // same file with another colour key gets its own.
    const Key key{path, keyValue(colourKey)};
    auto it = textures_.find(key);
    if (it != textures_.end()) return R::success(it->second);

    LoadResult<Bytes> bytes = FileUtils::readPath(path);
    if (!bytes) return R::failure(name + ": " + bytes.error());
    LoadResult<Image> image = decodePng(bytes.value().data(), bytes.value().size(), name);
    // Failures are not stored, so the next request tries the file again.
    if (!image) return R::failure(image.error());
    Image& img = image.value();
    clearColourKey(img.rgba, key.colourKey);
    Ptr<Texture> texture = Texture::createWithPixels(img.width, img.height, std::move(img.rgba), path);
    // Must follow the colour key: reducing the channels first would alter the colours that the key
    // is compared with.
    texture->setPixelFormat(defaultFormat_);
    textures_[key] = texture;
    return R::success(texture);
}

Texture* TextureCache::addImage(const std::string& name) {
    LoadResult<Ptr<Texture>> r = load(name);
    if (!r) {
        log("%s", r.error().c_str());
        return nullptr;
    }
    return r.value().get();
}

Texture* TextureCache::imageOrMissing(const std::string& name) {
    LoadResult<Ptr<Texture>> r = load(name);
    if (r) return r.value().get();
    // Relies on the exact wording load uses for this failure; change both together. Other failures
    // add their reason to the message.
    if (r.error() == name + ": file not found")
        logOnce("missing file: " + name, "missing file: %s", name.c_str());
    else
        logOnce("missing file: " + name, "missing file: %s (%s)", name.c_str(), r.error().c_str());
    return nullptr;
}

// Finds only textures loaded without a colour key, and never loads one.
Texture* TextureCache::textureForName(const std::string& name) const {
    const std::string path = FileUtils::shared().fullPathForName(name);
    auto it = textures_.find(Key{path.empty() ? name : path, kPlain});
    return it == textures_.end() ? nullptr : it->second.get();
}

bool TextureCache::contains(const Texture* texture) const {
    for (const auto& [key, t] : textures_) {
        if (t.get() == texture) return true;
    }
    return false;
}

void TextureCache::removeTexture(const Texture* texture) {
    if (!texture) return;
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForName(const std::string& name) {
    const std::string path = FileUtils::shared().fullPathForName(name);
    const std::string& file = path.empty() ? name : path;
    // kPlain is the lowest key value, so the search lands on the path's first entry and the loop
    // then removes its plain and colour-keyed textures alike.
    auto it = textures_.lower_bound(Key{file, kPlain});
    while (it != textures_.end() && it->first.path == file) it = textures_.erase(it);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of one means that the cache holds the only reference.
        if (it->second->referenceCount() == 1) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() { textures_.clear(); }

int TextureCache::reloadAllTextures() {
    int reloaded = 0;
    for (auto& [key, texture] : textures_) {
        const std::string& path = key.path;
        LoadResult<Bytes> bytes = FileUtils::readPath(path);
        if (!bytes) {
            log("texture reload failed: %s", bytes.error().c_str());
            // A file that fails to read or decode leaves its texture with the old pixels and does
            // not stop the rest.
            continue;
        }
        LoadResult<Image> image = decodePng(bytes.value().data(), bytes.value().size(), path);
        if (!image) {
            log("texture reload failed: %s", image.error().c_str());
            continue;
        }
        Image& img = image.value();
        clearColourKey(img.rgba, key.colourKey);
        // setPixels reduces the new bytes again if the texture is RGBA4444, so the format need not
        // be set here.
        texture->setPixels(img.width, img.height, std::move(img.rgba));
        ++reloaded;
    }
    return reloaded;
}

}  // namespace eng
