/*
 * Checks how bitmap-font labels lay out text and turn it into quads. The fixture writes a small
 * two-page font with its pictures. A test creates a label, visits it into a fresh render queue and
 * reads positions, colours and textures from the commands and quads. Fonts stay cached between
 * labels, so the fixture purges that cache before it writes its files.
 */
#include <gtest/gtest.h>

#include "asset_test_util.h"
#include "eng/label_bmfont.h"
#include "eng/render_queue.h"

using namespace eng;

namespace {

// Lines end in CR LF, which the font reader has to accept. Only ä is on the second page, so a text
// with A and ä needs two textures.
const char* kTwoPages =
    "info face=\"Two\" size=20\r\n"
    "common lineHeight=24 base=18 scaleW=64 scaleH=64 pages=2\r\n"
    "page id=0 file=\"two_0.png\"\r\n"
    "page id=1 file=\"two_1.png\"\r\n"
    "chars count=4\r\n"
    "char id=65 x=0 y=0 width=10 height=12 xoffset=-2 yoffset=3 xadvance=9 page=0\r\n"
    "char id=228 x=16 y=32 width=10 height=14 xoffset=1 yoffset=-1 xadvance=10 page=1\r\n"
    "char id=48 x=32 y=0 width=8 height=12 xoffset=0 yoffset=3 xadvance=8 page=0\r\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0\r\n"
    "kernings count=1\r\n"
    "kerning first=65 second=228 amount=-2\r\n";

}  // namespace

class LabelTest : public asset_test::AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        LabelBMFont::purgeCachedFonts();
        writeText("fonts/Two.fnt", kTwoPages);
        writePicture("fonts/two_0.png", 64, 64);
        writePicture("fonts/two_1.png", 64, 64);
    }
    void clearCaches() override {
        LabelBMFont::purgeCachedFonts();
        AssetFixture::clearCaches();
    }
    // Starts a new queue for each drawing, so counts do not include an earlier one. With the
    // identity as parent, positions come from the node's own transform.
    static RenderQueue drawn(Node* node) {
        RenderQueue q;
        node->visit(q, Affine::identity());
        return q;
    }
};

TEST_F(LabelTest, LaysOutLeftAlignedWithOffsetsKerningAndOneCommandPerPage) {
    // "Aä A": A at pen 0, ä kerned 2 closer at pen 7, space, A at pen 22.
    Ptr<LabelBMFont> label = LabelBMFont::create("A\xC3\xA4 A", "fonts/Two.fnt");
    ASSERT_TRUE(label->hasFont());
    // Four characters but three glyphs: the space has no size and only moves the pen, from 17 to
    // 22.
    EXPECT_EQ(label->glyphCount(), 3u);
    EXPECT_EQ(label->contentSize(), Size(31, 24));  // last pen 22 + advance 9
    EXPECT_EQ(label->anchorPoint(), Vec2(0.5f, 0.5f));

    // With the anchor at the lower left corner, the position is added straight to the glyph
    // offsets.
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(100, 200);
    RenderQueue q = drawn(label.get());
    ASSERT_EQ(q.commands().size(), 2u);  // page 0 (two A), page 1 (ä)
    EXPECT_EQ(q.commands()[0].count, 2u);
    EXPECT_EQ(q.commands()[1].count, 1u);
    EXPECT_NE(q.commands()[0].texture, q.commands()[1].texture);
    const Quad& a = q.quads()[q.commands()[0].first];
    EXPECT_FLOAT_EQ(a.tl.x, 100 - 2);       // xoffset -2
    EXPECT_FLOAT_EQ(a.tl.y, 200 + 24 - 3);  // top of the line, yoffset 3 down
    EXPECT_FLOAT_EQ(a.bl.y, 200 + 24 - 3 - 12);
    EXPECT_FLOAT_EQ(a.tl.u, 0.f);
    EXPECT_FLOAT_EQ(a.br.u, 10.f / 64);
    // v grows downwards: this is the bottom edge of a glyph 12 high that starts at the top of a
    // page 64 high.
    EXPECT_FLOAT_EQ(a.br.v, 12.f / 64);
    const Quad& umlaut = q.quads()[q.commands()[1].first];
    EXPECT_FLOAT_EQ(umlaut.tl.x, 100 + 9 - 2 + 1);  // kerning -2, xoffset 1
    EXPECT_FLOAT_EQ(umlaut.tl.y, 200 + 24 + 1);     // negative yoffset reaches above the line
}

TEST_F(LabelTest, ScaleOpacityAndColourReachEveryGlyph) {
    Ptr<LabelBMFont> label = LabelBMFont::create("0A\xC3\xA4", "fonts/Two.fnt");
    label->setAnchorPoint(Vec2(0, 0));
    label->setScale(2);
    label->setOpacity(100);
    label->setColor(Color3B(1, 2, 3));
    RenderQueue q = drawn(label.get());
    ASSERT_EQ(q.quads().size(), 3u);
    for (const Quad& quad : q.quads())
        for (const Vertex* v : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) EXPECT_EQ(v->color, Color4B(1, 2, 3, 100));
    // The scale of 2 makes that 16.
    EXPECT_FLOAT_EQ(q.quads()[0].tr.x - q.quads()[0].tl.x, 16.f);  // "0" is 8 wide
}

TEST_F(LabelTest, SetStringRelaysOutAndMissingCharactersAreSkippedAndLoggedOnce) {
    Ptr<LabelBMFont> label = LabelBMFont::create("00", "fonts/Two.fnt");
    EXPECT_EQ(label->contentSize().width, 16.f);
    label->setString("000");
    EXPECT_EQ(label->string(), "000");
    EXPECT_EQ(label->contentSize().width, 24.f);
    EXPECT_EQ(label->glyphCount(), 3u);

    // A missing character takes no width either: two zeros of 8 give 16. The literal is split
    // because the "0" would otherwise be read into the hex escape.
    label->setString("0\xE2\x82\xAC" "0");  // the euro sign is not in the font
    EXPECT_EQ(label->glyphCount(), 2u);
    EXPECT_EQ(label->contentSize().width, 16.f);
    // The same missing character in another text must not raise the log count above one.
    label->setString("\xE2\x82\xAC");
    EXPECT_EQ(loggedCount("missing char: U+20AC in fonts/Two.fnt"), 1);

    label->setString("\xFF\xC3");  // broken UTF-8 is skipped too
    EXPECT_EQ(label->glyphCount(), 0u);
    label->setString("");
    EXPECT_EQ(label->contentSize(), Size(0, 0));
    EXPECT_EQ(drawn(label.get()).commands().size(), 0u);
}

TEST_F(LabelTest, AMissingFontGivesAnEmptyLabelAndALogLine) {
    Ptr<LabelBMFont> label = LabelBMFont::create("123", "Jump_GUI_font.fnt");
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->hasFont());
    EXPECT_EQ(label->contentSize(), Size(0, 0));
    // Setting a text without a font is allowed and leaves nothing to draw.
    label->setString("456");
    EXPECT_EQ(drawn(label.get()).commands().size(), 0u);
    EXPECT_EQ(loggedCount("Jump_GUI_font.fnt: file not found"), 1);
    // A second label with the same missing font adds no line.
    LabelBMFont::create("1", "Jump_GUI_font.fnt");
    EXPECT_EQ(loggedCount("Jump_GUI_font.fnt: file not found"), 1);
}

TEST_F(LabelTest, SharedDejaVuFontWritesGermanAndFrenchWords) {
    SKIP_WITHOUT_TESTDATA();
    copyShared("fnt/dejavu.fnt");
    copyShared("fnt/dejavu.png");
    // "Grüße, été": every letter is in the font.
    Ptr<LabelBMFont> label = LabelBMFont::create("Gr\xC3\xBC\xC3\x9F" "e, \xC3\xA9t\xC3\xA9", "fnt/dejavu.fnt");
    ASSERT_TRUE(label->hasFont());
    EXPECT_EQ(label->contentSize().height, 19.f);
    EXPECT_EQ(loggedCount("missing char"), 0);
    RenderQueue q = drawn(label.get());
    ASSERT_EQ(q.commands().size(), 1u);
    EXPECT_EQ(q.commands()[0].texture->pixelsWide(), 512);
    // Nine visible characters and the space make 10, whereas the sizeless space of the two-page
    // font gives no glyph.
    EXPECT_EQ(q.commands()[0].count, 10u);  // this font draws its space too (3 x 3)
}
