/*
 * Checks the shared texture cache: one texture per file, removal, reloading, pixel formats, colour
 * keys and object lifetime. Tests write small pictures to disk, load them by name and compare
 * pixels, counts and log lines. The cache and each Ptr hold separate references, so dropping a
 * texture from the cache does not end it while a test still holds it.
 */
#include <gtest/gtest.h>

#include "asset_test_util.h"
#include "eng/texture_cache.h"

using namespace eng;

class TextureCacheTest : public asset_test::AssetFixture {};

TEST_F(TextureCacheTest, OneTexturePerFileUntilRemoved) {
    writePicture("Coins.png", 27, 432, {200, 100, 50, 255});
    TextureCache& cache = TextureCache::shared();
    Texture* a = cache.addImage("Coins.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->pixelsWide(), 27);
    EXPECT_EQ(a->pixelsHigh(), 432);
    EXPECT_EQ(a->source(), path("Coins.png"));
    // The same pointer, not just equal pixels: a second request must not decode the file again
    // into another texture.
    EXPECT_EQ(cache.addImage("Coins.png"), a);
    EXPECT_EQ(cache.textureForName("Coins.png"), a);

    cache.removeTextureForName("Coins.png");
    EXPECT_EQ(cache.textureForName("Coins.png"), nullptr);
    EXPECT_EQ(cache.count(), 0u);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesSomeoneHolds) {
    writePicture("a.png", 2, 2);
    writePicture("b.png", 2, 2);
    TextureCache& cache = TextureCache::shared();
    // Storing the result in a Ptr takes a reference of its own, which marks a.png as used. The
    // result for b.png is dropped, so only the cache holds that one.
    Ptr<Texture> held = cache.addImage("a.png");
    cache.addImage("b.png");
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureForName("a.png"), held.get());
    EXPECT_EQ(cache.textureForName("b.png"), nullptr);

    // A removed texture stays alive for whoever holds it.
    cache.removeTexture(held.get());
    EXPECT_FALSE(cache.contains(held.get()));
    EXPECT_EQ(held->pixelsWide(), 2);
}

TEST_F(TextureCacheTest, MissingOrBadFilesGiveNullAndALogLine) {
    // The file exists but is no PNG, so this takes a different failure path from the absent one,
    // with its own log text.
    writeText("Broken.png", "not a picture");
    EXPECT_EQ(TextureCache::shared().addImage("Nope.png"), nullptr);
    EXPECT_EQ(TextureCache::shared().addImage("Broken.png"), nullptr);
    EXPECT_TRUE(logged("Nope.png: file not found"));
    EXPECT_TRUE(logged("Broken.png: not a PNG file"));
    // Failed loads leave no entry behind, not even a null one.
    EXPECT_EQ(TextureCache::shared().count(), 0u);
}

TEST_F(TextureCacheTest, ReloadReadsEveryTextureAgainFromItsFile) {
    writePicture("a.png", 3, 2, {10, 20, 30, 255});
    Ptr<Texture> t = TextureCache::shared().addImage("a.png");
    // The revision changes when the pixels are replaced, which lets a user of the texture notice a
    // reload although the object stays the same.
    const uint32_t before = t->revision();
    // The file changes on disk (as after an update); the GL copy was lost.
    writePicture("a.png", 4, 1, {1, 2, 3, 4});
    // The result counts the textures read successfully: 1 here, and 0 below once the file is gone.
    // The new size, 4 x 1 instead of 3 x 2, shows that dimensions are refreshed too.
    EXPECT_EQ(TextureCache::shared().reloadAllTextures(), 1);
    EXPECT_EQ(t->pixelsWide(), 4);
    EXPECT_EQ(t->pixelsHigh(), 1);
    EXPECT_EQ(t->pixels()[0], 1);
    EXPECT_NE(t->revision(), before);

    // A file gone since keeps the old pixels and is logged.
    std::filesystem::remove(path("a.png"));
    EXPECT_EQ(TextureCache::shared().reloadAllTextures(), 0);
    EXPECT_EQ(t->pixelsWide(), 4);
    EXPECT_TRUE(logged("texture reload failed"));
}

TEST_F(TextureCacheTest, DefaultPixelFormatAppliesToLaterLoadsOnly) {
    writePicture("early.png", 1, 1, {0x37, 0x37, 0x37, 0xff});
    writePicture("late.png", 1, 1, {0x37, 0x37, 0x37, 0xff});
    TextureCache& cache = TextureCache::shared();
    Texture* early = cache.addImage("early.png");
    // The format is fixed at load time, so the texture loaded before this call stays as it was.
    cache.setDefaultPixelFormat(PixelFormat::RGBA4444);
    Texture* late = cache.addImage("late.png");
    EXPECT_EQ(early->pixelFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(early->pixels()[0], 0x37);
    EXPECT_EQ(late->pixelFormat(), PixelFormat::RGBA4444);
    // The upper four bits of 0x37 are 3, and 3 widened back to eight bits is 3 * 17 = 0x33.
    EXPECT_EQ(late->pixels()[0], 0x33);  // cut to 4 bits
}

TEST_F(TextureCacheTest, ColourKeyedPictureIsATextureOfItsOwnAndKeepsItsKeyOnReload) {
    // Magenta, half-transparent magenta, green.
    const std::vector<uint8_t> px = {255, 0, 255, 255, 255, 0, 255, 128, 0, 255, 0, 255};
    writePicture("tiles.png", 3, 1, {}, &px);
    TextureCache& cache = TextureCache::shared();
    Ptr<Texture> plain = cache.addImage("tiles.png");
    // The key is part of the entry's identity: the same file with and without it gives two
    // textures, and asking again with the same key finds the first keyed one.
    LoadResult<Ptr<Texture>> keyed = cache.load("tiles.png", Color3B(255, 0, 255));
    ASSERT_TRUE(keyed.ok()) << keyed.error();
    ASSERT_NE(keyed.value(), plain);
    EXPECT_EQ(cache.load("tiles.png", Color3B(255, 0, 255)).value(), keyed.value());
    EXPECT_EQ(cache.textureForName("tiles.png"), plain.get());
    EXPECT_EQ(plain->pixels(), px);
    // Only the fully opaque magenta pixel is cleared, colour and alpha both. The one with alpha
    // 128 has the same colour but stays.
    const std::vector<uint8_t> cleared = {0, 0, 0, 0, 255, 0, 255, 128, 0, 255, 0, 255};
    EXPECT_EQ(keyed.value()->pixels(), cleared);

    // Both entries are read again, and the keyed one must apply its key once more; otherwise
    // magenta would come back after a reload.
    EXPECT_EQ(cache.reloadAllTextures(), 2);
    EXPECT_EQ(keyed.value()->pixels(), cleared);
    EXPECT_EQ(plain->pixels(), px);

    // One removal by file name takes out the plain and the keyed texture together.
    cache.removeTextureForName("tiles.png");
    EXPECT_EQ(cache.count(), 0u);
}

TEST_F(TextureCacheTest, LiveCountHoldsTexturesInAndOutOfTheCache) {
    writePicture("a.png", 2, 2);
    // Compared against a starting value, since the counter covers the whole process and need not
    // begin at zero.
    const long before = Texture::liveCount();
    TextureCache& cache = TextureCache::shared();
    Ptr<Texture> held = cache.addImage("a.png");
    // Made from pixels without going through the cache, yet counted all the same.
    Ptr<Texture> own = Texture::createWithPixels(1, 1, std::vector<uint8_t>(4, 255));
    EXPECT_EQ(Texture::liveCount(), before + 2);
    cache.removeAllTextures();
    EXPECT_EQ(Texture::liveCount(), before + 2) << "held outside the cache";
    // These are the last references, so the count falls at once when they are cleared.
    held = nullptr;
    own = nullptr;
    EXPECT_EQ(Texture::liveCount(), before);
}
