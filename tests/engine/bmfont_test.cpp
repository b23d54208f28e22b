/*
 * Feeds BMFont text to parseBMFont and checks the font data, the error text or the log lines that
 * come out. The inputs are a small built-in font, a shared font file from the test data, and
 * tables of damaged or unsupported variants. Damage to the structure must give an error that names
 * the file and the fault, while a wrong character count is logged and the font kept. Tests that
 * look at the log reset the log-once memory before parsing, since a repeated message would
 * otherwise be swallowed.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "asset_test_util.h"
#include "eng/bmfont.h"

using namespace eng;

namespace {

// The fixed file name is what the error and log checks look for. The length is passed explicitly,
// so text with zero bytes in it, as in the binary case, arrives whole.
LoadResult<BMFontData> parse(const std::string& text) {
    return parseBMFont(reinterpret_cast<const uint8_t*>(text.data()), text.size(), "Jump_GUI_font.fnt");
}

// Holds the awkward cases in one font: spaces inside quoted names, a second page, negative
// offsets, a glyph of zero size and a kerning pair. Other tests cut this text or append to it, so
// its order and its final newline matter.
const char* kSmallFont =
    "info face=\"Two Words\" size=20 bold=0\n"
    "common lineHeight=24 base=18 scaleW=64 scaleH=64 pages=2 packed=0\n"
    "page id=0 file=\"font_0.png\"\n"
    "page id=1 file=\"font 1.png\"\n"
    "chars count=3\n"
    "char id=65 x=1 y=2 width=10 height=12 xoffset=-2 yoffset=3 xadvance=9 page=0 chnl=15\n"
    "char id=228 x=20 y=2 width=10 height=14 xoffset=0 yoffset=-1 xadvance=10 page=1 chnl=15\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=228 amount=-2\n";

}  // namespace

TEST(BMFont, TextFormWithSeveralPagesKerningsAndNegativeOffsets) {
    for (bool crlf : {false, true}) {
        SCOPED_TRACE(crlf ? "CRLF" : "LF");
        std::string text = kSmallFont;
        // Inserting at i pushes the newline to i + 1, so the search goes on from i + 2. For a
        // newline at 5, the CR lands at 5, the newline at 6 and the search resumes at 7; resuming
        // at 6 would find the same newline for ever.
        if (crlf)
            for (size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 2)) text.insert(i, "\r");
        LoadResult<BMFontData> font = parse(text);
        ASSERT_TRUE(font.ok()) << font.error();
        const BMFontData& f = font.value();
        EXPECT_EQ(f.face, "Two Words");
        EXPECT_EQ(f.lineHeight, 24);
        EXPECT_EQ(f.base, 18);
        EXPECT_EQ(f.pages, (std::vector<std::string>{"font_0.png", "font 1.png"}));
        ASSERT_EQ(f.glyphs.size(), 3u);
        const BMGlyph* a = f.glyph(65);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->x, 1);
        EXPECT_EQ(a->xoffset, -2);
        EXPECT_EQ(a->xadvance, 9);
        EXPECT_EQ(f.glyph(228)->page, 1);
        EXPECT_EQ(f.glyph(228)->yoffset, -1);
        EXPECT_EQ(f.kerning(65, 228), -2);
        // Kerning depends on the order of the pair, and a pair without an entry gives 0.
        EXPECT_EQ(f.kerning(228, 65), 0);
    }
}

TEST(BMFont, SharedDejaVuFont) {
    SKIP_WITHOUT_TESTDATA();
    std::ifstream in(asset_test::sharedTestdata() + "/fnt/dejavu.fnt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // Guards the test data itself: if the line ends were converted, this test would no longer
    // cover a real CRLF file.
    ASSERT_NE(text.find("\r\n"), std::string::npos);
    LogCapture log;
    resetLogOnce();
    LoadResult<BMFontData> font = parse(text);
    ASSERT_TRUE(font.ok()) << font.error();
    EXPECT_TRUE(log.lines().empty()) << log.joined();  // "chars count=1111" as held
    const BMFontData& f = font.value();
    EXPECT_EQ(f.face, "DejaVu Sans");
    EXPECT_EQ(f.lineHeight, 19);
    EXPECT_EQ(f.base, 15);
    EXPECT_EQ(f.pages, std::vector<std::string>{"dejavu.png"});
    EXPECT_EQ(f.glyphs.size(), 1111u);
    const BMGlyph* space = f.glyph(32);
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->xoffset, -1);
    EXPECT_EQ(space->yoffset, -1);
    EXPECT_EQ(space->xadvance, 5);
    ASSERT_NE(f.glyph(228), nullptr);  // ä
    EXPECT_EQ(f.glyph(228)->width, 11);
}

TEST(BMFont, OtherFormsAndBadFilesGiveClearErrors) {
    // Each fault is a fragment that the error must contain, not the whole message. The binary case
    // states its length of 8, because a plain C string would end at the first of its two closing
    // zero bytes. The code point 1114112 is 0x110000, one past the last one Unicode allows.
    const struct {
        const char* what;
        std::string text;
        const char* fault;
    } cases[] = {
        {"XML form", "<?xml version=\"1.0\"?>\n<font><info face=\"x\"/></font>", "unsupported format (XML BMFont)"},
        {"binary form", std::string("BMF\x03\x01\x10\x00\x00", 8), "unsupported format (binary BMFont)"},
        {"empty", "", "no common line"},
        {"no page", "common lineHeight=10 base=8\n", "no page"},
        {"page count", "common lineHeight=10 pages=2\npage id=0 file=\"a.png\"\n", "common says 2 pages, the file names 1"},
        {"gap in pages", "common lineHeight=10\npage id=1 file=\"a.png\"\n", "page 0 is missing"},
        {"page id too big", "common lineHeight=10\npage id=999999 file=\"a.png\"\n", "line 2: bad id"},
        {"char on no page", "common lineHeight=10\npage id=0 file=\"a.png\"\nchar id=65 page=3\n", "char 65 is on page 3"},
        {"bad number", "common lineHeight=10\npage id=0 file=\"a.png\"\nchar id=65 x=abc\n", "line 3: bad x \"abc\""},
        {"huge width", "common lineHeight=10\npage id=0 file=\"a.png\"\nchar id=65 width=99999999999\n", "bad width"},
        {"code point", "common lineHeight=10\npage id=0 file=\"a.png\"\nchar id=1114112\n", "bad id"},
        {"page no file", "common lineHeight=10\npage id=0\n", "page without a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadResult<BMFontData> font = parse(c.text);
        ASSERT_FALSE(font.ok());
        EXPECT_NE(font.error().find("Jump_GUI_font.fnt"), std::string::npos) << font.error();
        EXPECT_NE(font.error().find(c.fault), std::string::npos) << font.error();
    }
}

TEST(BMFont, CharsCountOtherThanTheCharactersHeldIsLoggedAndTheFontKept) {
    const std::string full = kSmallFont;
    // Cutting the sample before "char id=32" leaves 2 characters of the announced 3 and drops the
    // kernings too; appending a line gives 4. A count that is not a number is neither an error nor
    // logged.
    const struct {
        const char* what;
        std::string text;
        const char* line;  // null: nothing logged
    } cases[] = {
        {"count as held", full, nullptr},
        {"cut short", full.substr(0, full.find("char id=32")), "Jump_GUI_font.fnt: chars count=3, the file holds 2 characters"},
        {"more than announced", full + "char id=66 x=1 y=2 width=10 height=12 page=0\n",
         "Jump_GUI_font.fnt: chars count=3, the file holds 4 characters"},
        {"count not a number", "common lineHeight=10\npage id=0 file=\"a.png\"\nchars count=x\nchar id=65\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // Needed in each round, so that no case depends on what an earlier one has logged.
        resetLogOnce();
        LoadResult<BMFontData> font = parse(c.text);
        ASSERT_TRUE(font.ok()) << font.error();
        if (c.line) {
            // Compares the whole list, so a second line would fail as well.
            EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
        } else {
            EXPECT_TRUE(log.lines().empty()) << log.joined();
        }
    }
    resetLogOnce();
}
