/*
 * Tests PNG encoding and decoding by round trips, by hand-made pictures and by damaged bytes. The
 * library's own encoder only supplies RGBA input, so writeRaw calls libpng directly to make the
 * other colour types and depths, which the decoder must turn into four bytes per pixel. Broken
 * files are derived from good ones by changing bytes at known header offsets. The fixture tests at
 * the end go through real files and the texture cache.
 */
#include <png.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "asset_test_util.h"
#include "eng/png.h"

using namespace eng;

namespace {

// Writes a PNG of any colour type and depth to memory, for the decoder's cases.
struct RawPng {
    int width, height, bitDepth, colorType;
    bool interlaced;
    std::vector<uint8_t> rows;  // packed rows as libpng wants them
    std::vector<png_color> palette;
    std::vector<uint8_t> trnsAlpha;  // palette alpha
    bool greyTrns = false;
    png_color_16 trnsColour{};
};

// libpng calls this for each block it writes. The io pointer is the vector that writeRaw
// registered, so the blocks join up in file order.
void appendBytes(png_structp png, png_bytep src, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), src, src + n);
}

std::vector<uint8_t> writeRaw(RawPng& p) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, p.width, p.height, p.bitDepth, p.colorType,
                 p.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!p.palette.empty()) png_set_PLTE(png, info, p.palette.data(), int(p.palette.size()));
    if (!p.trnsAlpha.empty()) png_set_tRNS(png, info, p.trnsAlpha.data(), int(p.trnsAlpha.size()), nullptr);
    if (p.greyTrns) png_set_tRNS(png, info, nullptr, 0, &p.trnsColour);
    png_write_info(png, info);
    // The row length is derived from the data, so rows must hold exactly height rows of equal
    // length, packed to whole bytes. Two 1-bit pixels in one row take one byte, for example. The
    // pointers in the row table point into p.rows, which must stay unchanged until the image is
    // written.
    const size_t stride = p.rows.size() / size_t(p.height);
    std::vector<png_bytep> rows;
    for (int y = 0; y < p.height; ++y) rows.push_back(p.rows.data() + stride * size_t(y));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> pixelAt(const Image& img, int x, int y) {
    // Rows follow each other without padding: in a picture 2 wide, pixel (1,0) starts at byte 4.
    // The coordinates are not checked.
    const uint8_t* p = img.rgba.data() + 4 * (size_t(y) * size_t(img.width) + size_t(x));
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(Png, EncodeThenDecodeKeepsTrueSizeAndEveryPixel) {
    const int w = 37, h = 5;  // not a power of two: no padding may appear
    std::vector<uint8_t> px(size_t(w) * h * 4);
    // Neighbouring bytes differ, alpha included: the first pixel is 3, 10, 17, 24. Swapped
    // channels, shifted rows or colours multiplied by alpha would therefore all show in the
    // comparison.
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 7 + 3);
    LoadResult<std::vector<uint8_t>> png = encodePng(w, h, px.data());
    ASSERT_TRUE(png.ok()) << png.error();
    LoadResult<Image> img = decodePng(png.value().data(), png.value().size(), "x.png");
    ASSERT_TRUE(img.ok()) << img.error();
    EXPECT_EQ(img.value().width, w);
    EXPECT_EQ(img.value().height, h);
    EXPECT_EQ(img.value().rgba, px);
}

TEST(Png, EveryColourTypeIsExpandedToRgba8) {
    struct Case {
        const char* what;
        RawPng png;
        std::vector<uint8_t> first, second;  // pixels (0,0) and (1,0)
    };
    // Pixels are packed from the high bits down: 0x1c is 00 01 11 00, so the 2-bit picture starts
    // with palette entries 0 and 1, and 0x80 gives one white and one black 1-bit pixel. A tRNS
    // list shorter than the palette leaves the remaining entries opaque. For grey, tRNS names the
    // one value, 7 here, that becomes transparent. 16-bit samples are big-endian and come out as 8
    // bits, 0x8080 as 128.
    Case cases[] = {
        {"palette with tRNS",
         {2, 1, 8, PNG_COLOR_TYPE_PALETTE, false, {0, 1}, {{10, 20, 30}, {40, 50, 60}}, {128}, false, {}},
         {10, 20, 30, 128},
         {40, 50, 60, 255}},
        {"palette of 2 bits",
         {2, 1, 2, PNG_COLOR_TYPE_PALETTE, false, {0x1c}, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {}, false, {}},
         {1, 2, 3, 255},
         {4, 5, 6, 255}},
        {"grey of 1 bit", {2, 1, 1, PNG_COLOR_TYPE_GRAY, false, {0x80}, {}, {}, false, {}}, {255, 255, 255, 255}, {0, 0, 0, 255}},
        {"grey with tRNS",
         {2, 1, 8, PNG_COLOR_TYPE_GRAY, false, {7, 9}, {}, {}, true, {0, 0, 0, 0, 7}},
         {7, 7, 7, 0},
         {9, 9, 9, 255}},
        {"grey-alpha of 16 bits",
         {2, 1, 16, PNG_COLOR_TYPE_GRAY_ALPHA, false, {0xff, 0xff, 0x80, 0x80, 0x00, 0x00, 0xff, 0xff}, {}, {}, false, {}},
         {255, 255, 255, 128},
         {0, 0, 0, 255}},
        {"RGB of 16 bits, interlaced",
         {2, 1, 16, PNG_COLOR_TYPE_RGB, true, {0x12, 0x00, 0x34, 0x00, 0x56, 0x00, 0xff, 0xff, 0, 0, 0, 0}, {}, {}, false, {}},
         {0x12, 0x34, 0x56, 255},
         {255, 0, 0, 255}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = writeRaw(c.png);
        LoadResult<Image> img = decodePng(bytes.data(), bytes.size(), "case.png");
        ASSERT_TRUE(img.ok()) << img.error();
        EXPECT_EQ(img.value().width, 2);
        EXPECT_EQ(img.value().height, 1);
        EXPECT_EQ(pixelAt(img.value(), 0, 0), c.first);
        EXPECT_EQ(pixelAt(img.value(), 1, 0), c.second);
    }
}

TEST(Png, BadDataGivesAnErrorNamingTheFileAndTheFault) {
    std::vector<uint8_t> px(16 * 16 * 4, 200);
    const std::vector<uint8_t> good = encodePng(16, 16, px.data()).take();

    // Half of the file still has its signature and header, so the fault appears only while the
    // picture is being read.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + long(good.size() / 2));
    std::vector<uint8_t> badCrc = good;
    badCrc[29] ^= 0xff;  // inside the IHDR checksum
    // A header that claims 4000 x 4000 pixels over a few bytes of data.
    RawPng tiny{1, 1, 8, PNG_COLOR_TYPE_RGBA, false, {1, 2, 3, 4}, {}, {}, false, {}};
    std::vector<uint8_t> lying = writeRaw(tiny);
    // PNG stores its numbers with the high byte first.
    auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
    };
    // After the 8-byte signature and 4-byte chunk length, the IHDR type is at 12, the width at 16,
    // the height at 20 and the checksum at 29. The checksum covers the type and 13 data bytes, 17
    // in all, and is computed again so that the false size is the fault, not the checksum.
    put32(lying, 16, 4000);
    put32(lying, 20, 4000);
    put32(lying, 29, uint32_t(crc32(crc32(0, nullptr, 0), lying.data() + 12, 17)));
    std::vector<uint8_t> huge = lying;
    // 100000 x 4000 pixels would need 1.6 billion bytes as RGBA.
    put32(huge, 16, 100000);
    put32(huge, 29, uint32_t(crc32(crc32(0, nullptr, 0), huge.data() + 12, 17)));

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* fault;
    };
    const Case cases[] = {
        {"empty", {}, "not a PNG"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "not a PNG"},
        {"truncated", truncated, "bad PNG"},
        {"bad checksum", badCrc, "bad PNG"},
        {"lying header", lying, "bad PNG"},
        {"too wide", huge, "bad PNG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadResult<Image> img = decodePng(c.bytes.data(), c.bytes.size(), "Coins.png");
        ASSERT_FALSE(img.ok());
        EXPECT_NE(img.error().find("Coins.png"), std::string::npos) << img.error();
        EXPECT_NE(img.error().find(c.fault), std::string::npos) << img.error();
    }
}

class PngFile : public asset_test::AssetFixture {};

TEST_F(PngFile, WritePngMakesAFileThatLoadsBack) {
    // The last pixel is blue with alpha 0. Its colour must survive too, so the file has to hold
    // straight, not premultiplied, values.
    std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0};
    std::string error;
    ASSERT_TRUE(writePng(path("strip.png"), 3, 1, px.data(), &error)) << error;
    LoadResult<Image> img = loadPng("strip.png");
    ASSERT_TRUE(img.ok()) << img.error();
    EXPECT_EQ(img.value().rgba, px);

    // Both failures, a folder that does not exist and a width of zero, must come back as false,
    // and the first must name the file.
    EXPECT_FALSE(writePng(path("no/such/folder/x.png"), 3, 1, px.data(), &error));
    EXPECT_NE(error.find("x.png"), std::string::npos);
    EXPECT_FALSE(writePng(path("zero.png"), 0, 1, px.data(), &error));
}

TEST_F(PngFile, SharedPicturesKeepTheirTrueSizes) {
    SKIP_WITHOUT_TESTDATA();
    FileUtils::shared().setAssetRoot(asset_test::sharedTestdata());
    // 448 x 192 is the telling case: padding to powers of two would report 512 x 256.
    const struct {
        const char* name;
        int w, h;
    } cases[] = {{"plist/test_case.png", 256, 128}, {"fnt/dejavu.png", 512, 512}, {"tmx/tilesheet.png", 448, 192}};
    for (const auto& c : cases) {
        Texture* t = TextureCache::shared().addImage(c.name);
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->pixelsWide(), c.w) << c.name;
        EXPECT_EQ(t->pixelsHigh(), c.h) << c.name;
        EXPECT_EQ(t->pixels().size(), size_t(c.w) * size_t(c.h) * 4);
    }
}
