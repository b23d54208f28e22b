// Reading the asset manifest: numbered names, sizes in pixels and tiles,
// sheets continued, folders per kind; bad lines named with their number.
#include <gtest/gtest.h>

#include "pack/manifest.h"

namespace {

using pack::Kind;

// Covers the whole syntax in one text: comments, blank lines, ranges, quoted names, and lengths
// given in pixels or in tiles (the T). A tile counts as 27 pixels unless another size is asked
// for.
TEST(Manifest, ExpandsNumberedNamesAndScalesSizesWithTheTile) {
    const pack::Manifest m = pack::parseManifest(R"(# comment
sheet Guardian%d.plist 1-2 texture=Guardian%d.png
frame Guardian_run_%04d.png 1-3 80x80
frame Gem_shine.png 48x48 shape=circle   # trailing comment
sheet Guardian2.plist
frame Wizard_lightning.png 40x12

strip Stone_%d_1.png 3,5-6 1Tx1.3T 5x1 label=S
strip Coins.png 1Tx1T 9x2 labels=c0,c1,*
picture "Eis-1.png" 1Tx1T label="ice end"
font Jump_GUI_font.fnt 2
sound Intro.ogg 1.5
music World_%d.mp3 7-8
tileset TileSet_%d.png 9
map Level%d.tmx 63-64
map TileMaps/Level64.tmx level=64
route Routes/Level%d.txt 63-64
)", "m.txt");
    ASSERT_TRUE(m.ok()) << m.error;

    // The range 1-2 makes two sheets, and the frame lines below it go into both: three numbered
    // frames and one single frame make 4 each. Naming Guardian2 again continues that sheet and
    // needs no texture.
    const pack::Entry* g1 = m.find("Guardian1.plist");
    const pack::Entry* g2 = m.find("Guardian2.plist");
    ASSERT_TRUE(g1 && g2);
    EXPECT_EQ(g1->texture, "Guardian1.png");
    ASSERT_EQ(g1->frames.size(), 4u);
    EXPECT_EQ(g1->frames[0].name, "Guardian_run_0001.png");
    EXPECT_EQ(g1->frames[2].name, "Guardian_run_0003.png");
    EXPECT_EQ(g1->frames[3].shape, "circle");
    ASSERT_EQ(g2->frames.size(), 5u);  // named again: the wizard's frame added to sheet 2 only
    EXPECT_EQ(g2->frames[4].name, "Wizard_lightning.png");

    // The list "3,5-6" means 3, 5 and 6, so number 4 must be missing.
    for (const char* n : {"Stone_3_1.png", "Stone_5_1.png", "Stone_6_1.png"}) EXPECT_TRUE(m.find(n)) << n;
    EXPECT_FALSE(m.find("Stone_4_1.png"));
    const pack::Entry* stone = m.find("Stone_3_1.png");
    // One cell is 1 by 1.3 tiles, and 1.3 * 27 = 35.1 becomes 35. The picture is the cell times
    // the 5x1 grid: 5 * 27 = 135 wide, or 270 with tiles of 54, where the height is 70.
    EXPECT_EQ(stone->size.w, 27);
    EXPECT_EQ(stone->size.h, 35);  // 1.3 tiles
    EXPECT_EQ(stone->pictureSize(27).w, 135);
    EXPECT_EQ(stone->pictureSize(54).w, 270);
    EXPECT_EQ(stone->pictureSize(54).h, 70);
    EXPECT_EQ(stone->number, 3);

    const pack::Entry* coins = m.find("Coins.png");
    ASSERT_TRUE(coins);
    EXPECT_EQ(coins->labels, (std::vector<std::string>{"c0", "c1", "*"}));
    EXPECT_EQ(m.find("Eis-1.png")->label, "ice end");

    const pack::Entry* font = m.find("Jump_GUI_font.fnt");
    EXPECT_EQ(font->scale, 2);
    // One font entry stands for two files, the description and its picture; a tile set does the
    // same with its .tsx.
    EXPECT_EQ(font->files(), (std::vector<std::string>{"Jump_GUI_font.fnt", "Jump_GUI_font.png"}));
    EXPECT_DOUBLE_EQ(m.find("Intro.ogg")->seconds, 1.5);
    EXPECT_EQ(m.find("World_8.mp3")->kind, Kind::Music);
    EXPECT_EQ(m.find("TileSet_9.png")->number, 9);
    EXPECT_EQ(m.find("TileSet_9.png")->files(), (std::vector<std::string>{"TileSet_9.png", "TileSet_9.tsx"}));
    // The level is taken from the number filled into the name. A name without a number field
    // states it with level= instead.
    EXPECT_EQ(m.find("Routes/Level64.txt")->level, 64);
    EXPECT_EQ(m.find("Level63.tmx")->level, 63);
    EXPECT_EQ(m.find("TileMaps/Level64.tmx")->level, 64);

    // Sounds, music and routes live in the asset root, the rest in the size folders.
    EXPECT_EQ(pack::folderFor(*m.find("Intro.ogg"), 54), "");
    EXPECT_EQ(pack::folderFor(*m.find("Routes/Level63.txt"), 54), "");
    EXPECT_EQ(pack::folderFor(*m.find("World_7.mp3"), 27), "");
    EXPECT_EQ(pack::folderFor(*m.find("Coins.png"), 54), "54/");
    EXPECT_EQ(pack::folderFor(*m.find("Level64.tmx"), 27), "27/");
}

TEST(Manifest, BadLinesAreNamedWithTheirNumberAndFault) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The text before the first colon is the name given to the parser, followed by the line where
    // the fault lies. A sheet without frames is noticed only later but named with its own line,
    // and a sheet's texture counts as a used name.
    const Case cases[] = {
        {"frame A.png 10x10", "m:1: a frame outside a sheet"},
        {"picture A.png 10x10\nframe B.png 1x1", "m:2: a frame outside a sheet"},
        {"picture A.png 10", "m:1: expected a size WxH"},
        {"picture A.png 0x10", "m:1: bad length"},
        {"picture A%d.png 10x10", "m:1: 'A%d.png' needs a range"},
        {"picture A%d%d.png 1-2 10x10", "m:1: more than one number field"},
        {"picture A%s.png 1-2 10x10", "m:1: bad number field"},
        {"picture A%d.png 3-1 10x10", "m:1: bad range"},
        {"picture A.png 10x10\npicture A.png 10x10", "m:2: 'A.png' is named twice"},
        {"sheet S.plist texture=A.png\nframe F.png 1x1\npicture A.png 1x1", "m:3: 'A.png' is named twice"},
        {"sheet S.plist texture=S.png\nframe F.png 1x1\nframe F.png 1x1", "m:3: frame 'F.png' twice"},
        {"sheet S.plist texture=S.png", "m:1: sheet S.plist has no frames"},
        {"sheet S.plist", "m:1: a sheet needs texture="},
        {"strip A.png 1Tx1T 2x1 labels=a,b,c", "m:1: more labels than cells"},
        {"strip A.png 1Tx1T 0x1", "m:1: bad grid"},
        {"picture A.png 10x10 colour=red", "m:1: unknown key 'colour'"},
        {"picture A.jpg 10x10", "m:1: a picture must be a .png"},
        {"sound A.mp4", "m:1: a sound must be .wav, .ogg or .mp3"},
        {"map Level65.tmx level=65", "m:1: a map needs a level from 1 to 64"},
        {"route Route.txt level=0", "m:1: a route needs a level from 1 to 64"},
        {"route Route1.tmx level=1", "m:1: a route must be a .txt"},
        {"font F.fnt 0", "m:1: bad font scale"},
        {"widget A.png", "m:1: unknown entry 'widget'"},
        {"picture \"A.png 10x10", "m:1: unclosed quote"},
    };
    for (const Case& c : cases) {
        const pack::Manifest m = pack::parseManifest(c.text, "m");
        EXPECT_FALSE(m.ok()) << c.text;
        // The fault only has to occur in the message, so other text around it is allowed.
        EXPECT_NE(m.error.find(c.error), std::string::npos) << c.text << "\n -> " << m.error;
        EXPECT_TRUE(m.entries.empty());
    }
}

}  // namespace
