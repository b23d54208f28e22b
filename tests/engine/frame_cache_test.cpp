/*
 * Checks the path from sheet text to cached sprite frames. The plain tests hand plist strings to
 * the parser, which needs no picture. The fixture tests load sheets and pictures through the
 * shared FrameCache, where frames are also held against the picture's size. Frame names form one
 * space across sheets, so load order decides which sheet owns a name. The cache outlives a single
 * test, so the fixture empties it before each one.
 */
#include <gtest/gtest.h>

#include "asset_test_util.h"
#include "eng/frame_cache.h"
#include "eng/plist.h"

using namespace eng;

namespace {

// Puts both fragments in as they are, with no XML escaping, so callers must pass well-formed
// markup.
std::string plist(const std::string& frames, const std::string& metadata) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict><key>frames</key><dict>" +
           frames + "</dict><key>metadata</key><dict>" + metadata + "</dict></dict></plist>\n";
}

std::string meta(const std::string& texture, int format = 2) {
    return "<key>format</key><integer>" + std::to_string(format) + "</integer><key>textureFileName</key><string>" +
           texture + "</string>";
}

// One trimmed, rotated frame "f": 6 x 4 as shown, cut from a 10 x 8 original,
// its centre 1 right of and 2 below the original's.
const char* kFormat2 =
    "<key>f</key><dict><key>frame</key><string>{{3,5},{6,4}}</string><key>offset</key><string>{1,-2}</string>"
    "<key>rotated</key><true/><key>sourceColorRect</key><string>{{3,4},{6,4}}</string>"
    "<key>sourceSize</key><string>{10,8}</string></dict>";
// The same frame under other key names, so one set of expected values serves; its alias "g" is
// checked separately.
const char* kFormat3 =
    "<key>f</key><dict><key>aliases</key><array><string>g</string></array><key>spriteOffset</key><string>{1,-2}</string>"
    "<key>spriteSize</key><string>{6,4}</string><key>spriteSourceSize</key><string>{10,8}</string>"
    "<key>textureRect</key><string>{{3,5},{6,4}}</string><key>textureRotated</key><true/></dict>";
// The rectangle is four integers and there is no rotation key, which reads as not rotated. The
// original height is stored as -8 and must come out as 8, so its sign is dropped.
const char* kFormat0 =
    "<key>f</key><dict><key>x</key><integer>3</integer><key>y</key><integer>5</integer><key>width</key><integer>6</integer>"
    "<key>height</key><integer>4</integer><key>offsetX</key><real>1</real><key>offsetY</key><real>-2</real>"
    "<key>originalWidth</key><integer>10</integer><key>originalHeight</key><integer>-8</integer></dict>";

// The last argument is the name that errors must carry; no file of that name is read.
LoadResult<SheetData> parse(const std::string& text) {
    return parseSpriteSheet(reinterpret_cast<const uint8_t*>(text.data()), text.size(), "sheet.plist");
}

}  // namespace

TEST(SpriteSheet, KeysOfEveryFormatAreChosenByWhichArePresent) {
    const struct {
        const char* what;
        std::string frames;
        int format;  // deliberately wrong for one case: the keys decide
        bool rotated;
    } cases[] = {
        {"format 2 keys", kFormat2, 2, true},
        {"format 3 keys", kFormat3, 3, true},
        {"format 0 keys", kFormat0, 0, false},
        {"format 3 keys under format 1", kFormat3, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadResult<SheetData> sheet = parse(plist(c.frames, meta("pic.png", c.format)));
        ASSERT_TRUE(sheet.ok()) << sheet.error();
        ASSERT_EQ(sheet.value().frames.size(), 1u);
        const SheetFrame& f = sheet.value().frames[0];
        EXPECT_EQ(f.name, "f");
        EXPECT_EQ(f.rect, Rect(3, 5, 6, 4));
        EXPECT_EQ(f.rotated, c.rotated);
        EXPECT_EQ(f.offset, Vec2(1, -2));
        EXPECT_EQ(f.originalSize, Size(10, 8));
        EXPECT_EQ(sheet.value().textureName, "pic.png");
    }
    LoadResult<SheetData> withAlias = parse(plist(kFormat3, meta("pic.png", 3)));
    ASSERT_EQ(withAlias.value().aliases.size(), 1u);
    EXPECT_EQ(withAlias.value().aliases[0].first, "g");
}

TEST(SpriteSheet, BadSheetsAreRefusedWithTheFileAndTheFault) {
    const struct {
        const char* what;
        std::string text;
        const char* fault;
    } cases[] = {
        {"not XML", "{{frames}}", "bad XML"},
        {"no plist", "<dict/>", "not a property list"},
        {"top is an array", "<plist><array/></plist>", "top of a sheet must be a dict"},
        {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>", "no frames dict"},
        {"key without value", "<plist><dict><key>frames</key></dict></plist>", "key \"frames\" has no value"},
        {"frame not a dict", plist("<key>a</key><string>x</string>", ""), "frame \"a\" is not a dict"},
        {"no rectangle", plist("<key>a</key><dict><key>rotated</key><true/></dict>", ""), "frame \"a\": no rectangle"},
        {"bad rectangle", plist("<key>a</key><dict><key>frame</key><string>{{1,2},{3}}</string></dict>", ""), "frame \"a\": bad frame"},
        {"not a number", plist("<key>a</key><dict><key>frame</key><string>{{1,2},{3,nan}}</string></dict>", ""), "bad frame"},
        {"huge number", plist("<key>a</key><dict><key>frame</key><string>{{1,2},{3,1e30}}</string></dict>", ""), "bad frame"},
        {"negative size", plist("<key>a</key><dict><key>frame</key><string>{{1,2},{-3,4}}</string></dict>", ""), "negative size"},
        {"bad integer", plist("<key>a</key><dict><key>x</key><integer>1x</integer></dict>", ""), "bad <integer> \"1x\""},
        {"unknown element", "<plist><dict><key>frames</key><blob/></dict></plist>", "unknown element <blob>"},
    };
    // The fault is searched for as part of the message, so the wording around it may change. The
    // sheet's name must be there too, or a log reader could not tell which sheet failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadResult<SheetData> sheet = parse(c.text);
        ASSERT_FALSE(sheet.ok());
        EXPECT_NE(sheet.error().find("sheet.plist"), std::string::npos) << sheet.error();
        EXPECT_NE(sheet.error().find(c.fault), std::string::npos) << sheet.error();
    }
    // The tags balance, so depth is the only fault. A hundred arrays inside one another must end
    // in an error, not in ever deeper parsing that could exhaust the stack.
    std::string deep = "<plist>";
    for (int i = 0; i < 100; ++i) deep += "<array>";
    for (int i = 0; i < 100; ++i) deep += "</array>";
    deep += "</plist>";
    LoadResult<PlistValue> v = parsePlist(reinterpret_cast<const uint8_t*>(deep.data()), deep.size(), "deep.plist");
    ASSERT_FALSE(v.ok());
    EXPECT_NE(v.error().find("nesting too deep"), std::string::npos);
}

class FrameCacheTest : public asset_test::AssetFixture {
protected:
    // Frames hold on to their textures, so they are let go before the base fixture clears its own
    // caches.
    void clearCaches() override {
        FrameCache::shared().removeAllSpriteFrames();
        AssetFixture::clearCaches();
    }
    void SetUp() override {
        AssetFixture::SetUp();
        // Frames left by an earlier test would upset the exact counts and the texture sets
        // compared below.
        FrameCache::shared().removeAllSpriteFrames();
    }
    // An untrimmed 2 x 2 frame in the top row; x is what tells two frames of the same name apart.
    std::string frame(const std::string& name, int x) const {
        return "<key>" + name + "</key><dict><key>frame</key><string>{{" + std::to_string(x) +
               ",0},{2,2}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
               "<key>sourceSize</key><string>{2,2}</string></dict>";
    }
};

TEST_F(FrameCacheTest, SharedSheetHasAllItsRotatedFramesUnderUnicodeNames) {
    SKIP_WITHOUT_TESTDATA();
    FileUtils::shared().setAssetRoot(asset_test::sharedTestdata());
    FrameCache& cache = FrameCache::shared();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("plist/test_case.plist"));
    // 30 of its 892 frames, at the picture's bottom and right edges, reach
    // past it when turned as they are marked.
    EXPECT_EQ(cache.count(), 862u);
    EXPECT_TRUE(logged("plist/test_case.plist: frames outside the 256x128 picture are left out: 30, the first"))
        << ::testing::PrintToString(lines_);
    // Turned, it takes 7 rows from 126 and ends at 133, in a picture 128 high.
    EXPECT_EQ(cache.spriteFrameByName("test_case/26.png"), nullptr);  // {{23,126},{7,2}}, turned 2 x 7
    SpriteFrame* f = cache.spriteFrameByName("test_case/0副本 2.png");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isRotated());
    // The rectangle keeps the upright size, 4 x 7; in the picture the frame takes 7 x 4 from
    // (7,79).
    EXPECT_EQ(f->rect(), Rect(7, 79, 4, 7));
    EXPECT_EQ(f->originalSize(), Size(4, 7));
    EXPECT_EQ(f->name(), "test_case/0副本 2.png");
    // The metadata names no picture: the sheet's own name with ".png".
    ASSERT_NE(f->texture(), nullptr);
    EXPECT_EQ(f->texture()->source(), asset_test::sharedTestdata() + "/plist/test_case.png");
    EXPECT_EQ(f->texture()->pixelsWide(), 256);

    const std::string bytes = [] {
        std::ifstream in(asset_test::sharedTestdata() + "/plist/test_case.plist", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    LoadResult<SheetData> sheet = parseSpriteSheet(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "x");
    ASSERT_TRUE(sheet.ok());
    // The parser knows no picture size, so the 30 frames the cache drops are still here.
    EXPECT_EQ(sheet.value().frames.size(), 892u);
    for (const SheetFrame& sf : sheet.value().frames) EXPECT_TRUE(sf.rotated) << sf.name;
}

TEST_F(FrameCacheTest, PictureIsFoundBesideTheSheet) {
    // The name in the metadata counts from the sheet's folder: "pics/World_1.png" in sheets/ means
    // sheets/pics/World_1.png.
    writePicture("sheets/pics/World_1.png", 8, 8);
    writeText("sheets/World_1.plist", plist(frame("Background_2.png", 0), meta("pics/World_1.png")));
    writePicture("sheets/Menu.png", 4, 4);
    writeText("sheets/Menu.plist", plist(frame("Button.png", 0), meta("")));
    ASSERT_TRUE(FrameCache::shared().addSpriteFramesWithFile("sheets/World_1.plist"));
    ASSERT_TRUE(FrameCache::shared().addSpriteFramesWithFile("sheets/Menu.plist"));
    // The two pictures differ in width, so 8 and 4 tell which one each frame got.
    EXPECT_EQ(FrameCache::shared().spriteFrameByName("Background_2.png")->texture()->pixelsWide(), 8);
    EXPECT_EQ(FrameCache::shared().spriteFrameByName("Button.png")->texture()->pixelsWide(), 4);
}

TEST_F(FrameCacheTest, LaterSheetReplacesNamesAndRemovalTakesOnlyWhatASheetStillOwns) {
    writePicture("A.png", 8, 8);
    writePicture("B.png", 8, 8);
    // Each frame's x tells its sheet: 0 and 2 for A, 4 for B.
    writeText("A.plist", plist(frame("shared", 0) + frame("onlyA", 2), meta("A.png")));
    writeText("B.plist", plist(frame("shared", 4), meta("B.png")));
    FrameCache& cache = FrameCache::shared();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("A.plist"));
    // Held by a Ptr because loading B takes this frame out of the cache, which may have been its
    // last owner.
    Ptr<SpriteFrame> fromA = cache.spriteFrameByName("shared");
    ASSERT_TRUE(cache.addSpriteFramesWithFile("B.plist"));
    // A plain pointer is enough while the cache owns the frame. It is last used before A is loaded
    // again and replaces it.
    SpriteFrame* fromB = cache.spriteFrameByName("shared");
    ASSERT_NE(fromB, fromA.get());
    EXPECT_EQ(fromB->rect().origin.x, 4);
    // Two textures: A's is still in use through "onlyA", B's through "shared".
    EXPECT_EQ(cache.textures(), (std::set<const Texture*>{fromA->texture(), fromB->texture()}));

    // By now A owns just "onlyA", since "shared" passed to B. Removal must therefore go by the
    // present owner and not by the names listed in A.plist.
    cache.removeSpriteFramesFromFile("A.plist");
    EXPECT_EQ(cache.textures(), std::set<const Texture*>{fromB->texture()}) << "A's picture is no longer kept";
    EXPECT_EQ(cache.spriteFrameByName("onlyA"), nullptr);
    EXPECT_EQ(cache.spriteFrameByName("shared"), fromB);  // B took it over
    // The frame still held keeps its texture alive.
    EXPECT_EQ(fromA->texture()->pixelsWide(), 8);

    // Loading A again puts its frames on top once more.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("A.plist"));
    EXPECT_EQ(cache.spriteFrameByName("shared")->rect().origin.x, 0);
    // Takes out one name and leaves the rest of its sheet. B's replaced frame does not come back.
    cache.removeSpriteFrameByName("shared");
    EXPECT_EQ(cache.spriteFrameByName("shared"), nullptr);
    EXPECT_NE(cache.spriteFrameByName("onlyA"), nullptr);
}

TEST_F(FrameCacheTest, MissingSheetOrPictureAddsNothingAndLogs) {
    // The sheet itself is good, so the load gets as far as the picture.
    writeText("NoPic.plist", plist(frame("a", 0), meta("Gone.png")));
    FrameCache& cache = FrameCache::shared();
    EXPECT_FALSE(cache.addSpriteFramesWithFile("Nope.plist"));
    EXPECT_FALSE(cache.addSpriteFramesWithFile("NoPic.plist"));
    // The picture has to load before a frame goes in, or a failure would leave frames without a
    // texture.
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_TRUE(logged("Nope.plist: file not found"));
    EXPECT_TRUE(logged("NoPic.plist: its picture failed: Gone.png: file not found"));
}

TEST_F(FrameCacheTest, FramesOutsideThePictureAreLeftOutWithOneLineAndTheOthersKept) {
    // Leaves out offset and source size, which a sheet may do without.
    auto rect = [](const std::string& name, const char* r, bool rotated) {
        return "<key>" + name + "</key><dict><key>frame</key><string>" + r + "</string><key>rotated</key>" +
               (rotated ? "<true/>" : "<false/>") + "</dict>";
    };
    writePicture("Sheet.png", 8, 6);
    // A frame stays if x plus stored width is at most 8, y plus stored height is at most 6 and
    // neither start is below 0. "edge" gives 8 and 6 and stays; "wide" gives 5 + 4 = 9 and goes;
    // "tall" reaches down 8 rows and goes.
    writeText("Sheet.plist", plist(rect("edge", "{{4,2},{4,4}}", false) +       // ends on the border
                                       rect("wide", "{{5,0},{4,2}}", false) +   // a pixel past the right
                                       rect("turned", "{{0,0},{2,8}}", true) +  // stored 8 x 2: fits
                                       rect("tall", "{{0,0},{8,2}}", true) +    // stored 2 x 8: past the bottom
                                       rect("before", "{{-1,0},{2,2}}", false),
                                   meta("Sheet.png")));
    FrameCache& cache = FrameCache::shared();
    LoadResult<int> added = cache.loadSheet("Sheet.plist");
    ASSERT_TRUE(added.ok()) << added.error();
    // Counts the frames kept, not the five in the sheet.
    EXPECT_EQ(added.value(), 2);
    EXPECT_NE(cache.spriteFrameByName("edge"), nullptr);
    EXPECT_NE(cache.spriteFrameByName("turned"), nullptr);
    for (const char* gone : {"wide", "tall", "before"}) EXPECT_EQ(cache.spriteFrameByName(gone), nullptr) << gone;
    // One line sums up the three and names the first in sheet order, with its rectangle as written
    // there.
    EXPECT_EQ(lines_, std::vector<std::string>{
                          "Sheet.plist: frames outside the 8x6 picture are left out: 3, the first \"wide\" {{5,0},{4,2}}"});
    ASSERT_TRUE(cache.addSpriteFramesWithFile("Sheet.plist"));
    EXPECT_EQ(lines_.size(), 1u);  // once per sheet
}
