// Pictures, cell strips and sprite sheets.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "gen.h"
#include "pack/pixel_font.h"
#include "pack/png_write.h"

namespace pack {

// Callers join a file name straight to the result, so what folderFor returns has to be empty or
// end in a slash.
std::string Output::dir(const Entry& e) const { return root + "/" + folderFor(e, tileSize); }

// Workers may ask for the same folder; one that exists already is no error. A bare file name has
// no parent and needs nothing made.
bool makeParents(const std::string& path, std::string* error) {
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (ec) {
        if (error) *error = parent.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// Names that differ only in their digits share a hue and differ in brightness. "coin1" and "coin2"
// both hash "coin" and get the values 0.72 and 0.82; "coin5" looks like "coin1" again, as the
// number counts modulo 4. Digits from separate places run together, so "a2b3" has the number 23.
Rgba colourFor(const std::string& name) {
    std::string letters;
    int number = 0;
    for (char c : name) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            number = number * 10 + (c - '0');
        else
            letters += c;
    }
    const double hue = double(hashName(letters) % 360);
    const double value = 0.62 + 0.3 * double(number % 4) / 3.0;
    return hsv(hue, 0.62, value);
}

namespace {

// Places the boxes in the order given, left to right, and opens a new shelf below the tallest box
// when the next one does not fit. With padding 2 and width 26, boxes of 10x10, 10x6 and 8x8 land
// at (2,2), (14,2) and (2,14), in a picture of 26x24. at[i] belongs to sizes[i], which the callers
// rely on. The width must hold the widest box with padding on both sides, as packBoxes sees to.
Packed shelves(const std::vector<std::pair<int, int>>& sizes, int padding, int width) {
    Packed p;
    int x = padding, y = padding, shelf = 0, right = 0;
    for (auto [w, h] : sizes) {
        if (x + w + padding > width) {
            x = padding;
            y += shelf + padding;
            shelf = 0;
        }
        p.at.emplace_back(x, y);
        right = std::max(right, x + w);
        x += w + padding;
        shelf = std::max(shelf, h);
    }
    p.width = right + padding;
    p.height = y + shelf + padding;
    return p;
}

}  // namespace

// Tries shelf widths from the widest box up and keeps the picture with the
// shortest longest side (textures need no power-of-two size).
Packed packBoxes(const std::vector<std::pair<int, int>>& sizes, int padding) {
    long long area = 0;
    // The start value keeps the width positive when there are no boxes.
    int widest = 2 * padding + 1;
    for (auto [w, h] : sizes) {
        area += (long long)(w + padding) * (h + padding);
        widest = std::max(widest, w + 2 * padding);
    }
    Packed best;
    // Twice the side of a square with the boxes' area is wide enough to try, and the limit is at
    // least the widest box, so one layout is made in any case. Four boxes of 30x30 with padding 2
    // have the area 4096, so widths from 34 to 129 are tried in steps of 4; 66 puts two on a shelf
    // and wins with 66x66.
    const int limit = std::max(widest, int(std::sqrt(double(area)) * 2) + 1);
    for (int width = widest; width <= limit; width += std::max(1, widest / 8)) {
        Packed p = shelves(sizes, padding, width);
        // The longest side first (GPUs cap it), then the area.
        const auto key = std::make_pair(std::max(p.width, p.height), (long long)p.width * p.height);
        // The strict comparison keeps the narrower width on a tie. An empty best means that no
        // layout has been taken yet.
        if (best.at.empty() ||
            key < std::make_pair(std::max(best.width, best.height), (long long)best.width * best.height))
            best = p;
    }
    return best;
}

namespace {

Shape shapeOr(const std::string& word, Shape fallback) {
    Shape s = fallback;
    if (!word.empty()) parseShape(word, &s);
    return s;
}

// Common files come with tile size 0 and are drawn at scale 1. The division drops any remainder,
// so line widths stay whole pixels.
int scaleOf(const Output& out) { return std::max(1, out.tileSize / kBaseTile); }

// A sprite's placeholder: its shape, a notch on its right side (so a
// mirrored sprite shows it), and its label.
void drawCharacter(Image& img, int x, int y, int w, int h, Shape shape, Rgba c, const std::string& label,
                   int k) {
    img.shape(shape, x, y, w, h, c, k);
    // A box under 8 scaled pixels either way has no room for the notch.
    if (shape != Shape::Gradient && w >= 8 * k && h >= 8 * k) {
        // The notch is a triangle of one-pixel columns that points right. For a 48x48 box at scale
        // 1, n is 8: the columns run from x+39 to x+46 and shrink from 8 pixels high to 1.
        const int n = std::max(2 * k, std::min(w, h) / 6);
        const int cy = y + h / 2;
        const Rgba dark = shade(c, 0.35);
        for (int i = 0; i < n; ++i) img.fillRect(x + w - k - n + i, cy - (n - i) / 2, 1, n - i, dark);
    }
    drawLabel(img, x + k, y + k, w - 2 * k, h - 2 * k, label, k);
}

// One pass over the input, so the ampersands of the replacements are not escaped again. The
// results go between tags, where an apostrophe may stand as it is.
std::string xmlEscape(const std::string& s) {
    std::string o;
    for (char c : s) {
        switch (c) {
            case '&': o += "&amp;"; break;
            case '<': o += "&lt;"; break;
            case '>': o += "&gt;"; break;
            case '"': o += "&quot;"; break;
            default: o += c;
        }
    }
    return o;
}

// Binary mode keeps the line ends the same on each platform. The file is closed before the check,
// so an error in the last flush is reported too.
bool writeText(const std::string& path, const std::string& text, std::string* error) {
    if (!makeParents(path, error)) return false;
    std::ofstream f(path, std::ios::binary);
    f << text;
    f.close();
    if (!f) {
        if (error) *error = path + ": write failed";
        return false;
    }
    return true;
}

}  // namespace

// The whole picture is one character box. A missing label is made from the file name.
bool writePicture(const Entry& e, const Output& out, std::string* error) {
    const Size2 s = e.pictureSize(out.tileSize);
    const int k = scaleOf(out);
    Image img(s.w, s.h);
    drawCharacter(img, 0, 0, s.w, s.h, shapeOr(e.shape, Shape::Round), colourFor(e.name),
                  e.label.empty() ? labelFromName(e.name) : e.label, k);
    const std::string path = out.dir(e) + e.name;
    return makeParents(path, error) && writePng(path, img, error);
}

bool writeStrip(const Entry& e, const Output& out, std::string* error) {
    const Size2 cell = e.size.at(out.tileSize);
    const int k = scaleOf(out);
    Image img(cell.w * e.cols, cell.h * e.rows);
    const Rgba base = colourFor(e.name);
    const Shape shape = shapeOr(e.shape, Shape::Box);
    for (int r = 0; r < e.rows; ++r)
        for (int c = 0; c < e.cols; ++c) {
            // Cells count row by row: with 4 columns, row 1 and column 2 is cell 6. Without a list
            // of labels it is marked with e.label and that number.
            const int i = r * e.cols + c;
            std::string label;
            if (!e.labels.empty()) {
                if (i >= int(e.labels.size())) continue;  // cells past the labels stay empty
                label = e.labels[size_t(i)];
            } else {
                label = e.label + std::to_string(i);
            }
            // A "-" leaves its cell undrawn but keeps its place, so the cells after it do not
            // shift.
            if (label == "-") continue;
            // Neighbouring cells differ in hue, so a running strip shows its steps.
            const Rgba cc = shade(base, 0.8 + 0.4 * double(i % 4) / 3.0);
            img.shape(shape, c * cell.w, r * cell.h, cell.w, cell.h, cc, k);
            drawLabel(img, c * cell.w + k, r * cell.h + k, cell.w - 2 * k, cell.h - 2 * k, label, k);
        }
    const std::string path = out.dir(e) + e.name;
    return makeParents(path, error) && writePng(path, img, error);
}

// Draws the texture and builds its plist in one loop, so both take each frame's place from the
// same layout. e.frames, sizes and p.at share one index; a frame left out of one of them would
// shift the rest.
bool writeSheet(const Entry& e, const Output& out, std::string* error) {
    const int k = scaleOf(out);
    std::vector<std::pair<int, int>> sizes;
    for (const FrameSpec& f : e.frames) {
        const Size2 s = f.size.at(out.tileSize);
        sizes.emplace_back(s.w, s.h);
    }
    const Packed p = packBoxes(sizes, 2 * k);
    Image img(p.width, p.height);
    std::string plist;
    plist += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    plist += "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
             "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";
    plist += "<plist version=\"1.0\">\n<dict>\n\t<key>frames</key>\n\t<dict>\n";
    for (size_t i = 0; i < e.frames.size(); ++i) {
        const FrameSpec& f = e.frames[i];
        const auto [w, h] = sizes[i];
        const auto [x, y] = p.at[i];
        drawCharacter(img, x, y, w, h, shapeOr(f.shape, Shape::Round), colourFor(f.name),
                      f.label.empty() ? labelFromName(f.name) : f.label, k);
        // A 30x40 frame at (2,2) reads {{2,2},{30,40}}. Frames are neither trimmed nor turned, so
        // the offset is zero and the source size equals the frame's size.
        const std::string rect = "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) +
                                 "," + std::to_string(h) + "}}";
        const std::string size = "{" + std::to_string(w) + "," + std::to_string(h) + "}";
        plist += "\t\t<key>" + xmlEscape(f.name) + "</key>\n\t\t<dict>\n";
        plist += "\t\t\t<key>frame</key>\n\t\t\t<string>" + rect + "</string>\n";
        plist += "\t\t\t<key>offset</key>\n\t\t\t<string>{0,0}</string>\n";
        plist += "\t\t\t<key>rotated</key>\n\t\t\t<false/>\n";
        plist += "\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>{{0,0}," + size + "}</string>\n";
        plist += "\t\t\t<key>sourceSize</key>\n\t\t\t<string>" + size + "</string>\n";
        plist += "\t\t</dict>\n";
    }
    plist += "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n";
    plist += "\t\t<key>format</key>\n\t\t<integer>2</integer>\n";
    plist += "\t\t<key>realTextureFileName</key>\n\t\t<string>" + xmlEscape(e.texture) + "</string>\n";
    plist += "\t\t<key>size</key>\n\t\t<string>{" + std::to_string(p.width) + "," + std::to_string(p.height) +
             "}</string>\n";
    plist += "\t\t<key>textureFileName</key>\n\t\t<string>" + xmlEscape(e.texture) + "</string>\n";
    plist += "\t</dict>\n</dict>\n</plist>\n";
    const std::string dir = out.dir(e);
    // The texture goes first, and a failure stops the chain, so no new plist is written for a
    // texture that failed.
    return makeParents(dir + e.texture, error) && writePng(dir + e.texture, img, error) &&
           writeText(dir + e.name, plist, error);
}

// ---- fonts --------------------------------------------------------------------

bool writeFont(const Entry& e, const Output& out, std::string* error) {
    // s is the side in pixels of one glyph dot; the glyph sizes below are dots times s, with the
    // outline o added on both sides.
    const int s = e.scale * scaleOf(out);
    const int o = outlineFor(s);
    const auto& glyphs = pixelFont();
    // Each glyph is cut to the rows it uses, with a one-pixel outline.
    std::vector<std::pair<int, int>> sizes;
    for (const Glyph& g : glyphs) {
        // A glyph without ink has no top row. It gets an empty box all the same, so that the index
        // into sizes and p.at stays that of the glyph. Rows 2 to 8 at s 3 and o 1 make a box 23
        // high.
        if (g.top < 0)
            sizes.emplace_back(0, 0);
        else
            sizes.emplace_back(kGlyphWidth * s + 2 * o, (g.bottom - g.top + 1) * s + 2 * o);
    }
    // The padding is the spacing=2,2 that the info line declares.
    const Packed p = packBoxes(sizes, 2);
    Image page(p.width, p.height);
    // For "fonts/big.fnt" the page is written as "fonts/big.png", while the page line names just
    // "big.png", as the page lies beside the font file.
    std::string stem = e.name.substr(0, e.name.find_last_of('.'));
    const std::string pageName = stem + ".png";
    const size_t slash = pageName.find_last_of('/');
    const std::string pageFile = slash == std::string::npos ? pageName : pageName.substr(slash + 1);
    std::string fnt;
    fnt += "info face=\"" + stem + "\" size=" + std::to_string(kGlyphHeight * s) +
           " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 padding=0,0,0,0 spacing=2,2 "
           "outline=" + std::to_string(o) + "\n";
    // The line is higher by the outline above and below; the baseline moves down by the upper one
    // only.
    fnt += "common lineHeight=" + std::to_string(kGlyphHeight * s + 2 * o) +
           " base=" + std::to_string(kGlyphBaseline * s + o) + " scaleW=" + std::to_string(p.width) +
           " scaleH=" + std::to_string(p.height) + " pages=1 packed=0\n";
    fnt += "page id=0 file=\"" + pageFile + "\"\n";
    fnt += "chars count=" + std::to_string(glyphs.size()) + "\n";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        // An inkless glyph keeps these zeros but still gets its char line, so it advances the
        // text.
        int x = 0, y = 0, w = 0, h = 0, yoff = 0;
        if (g.top >= 0) {
            x = p.at[i].first, y = p.at[i].second;
            w = sizes[i].first, h = sizes[i].second;
            // The rows cut off above the ink are given back here, which puts cut glyphs on a
            // common baseline.
            yoff = g.top * s;
            // Outline first, then the glyph's pixels.
            for (int pass = 0; pass < 2; ++pass)
                for (int row = g.top; row <= g.bottom; ++row)
                    for (int col = 0; col < kGlyphWidth; ++col) {
                        // The leftmost column is the highest bit in use: in a glyph five dots
                        // wide, column 0 would test bit 4.
                        if (!(g.rows[row] & (1u << (kGlyphWidth - 1 - col)))) continue;
                        const int px = x + o + col * s, py = y + o + (row - g.top) * s;
                        // An outline square reaches into the neighbouring dots. In a single pass
                        // it would paint over white ones already drawn.
                        if (pass == 0)
                            page.fillRect(px - o, py - o, s + 2 * o, s + 2 * o, {24, 24, 32, 255});
                        else
                            page.fillRect(px, py, s, s, kWhite);
                    }
        }
        fnt += "char id=" + std::to_string(g.codepoint) + " x=" + std::to_string(x) + " y=" + std::to_string(y) +
               " width=" + std::to_string(w) + " height=" + std::to_string(h) + " xoffset=0 yoffset=" +
               std::to_string(yoff) + " xadvance=" + std::to_string(kGlyphAdvance * s) + " page=0 chnl=15\n";
    }
    fnt += "kernings count=0\n";
    const std::string dir = out.dir(e);
    return makeParents(dir + pageName, error) && writePng(dir + pageName, page, error) &&
           writeText(dir + e.name, fnt, error);
}

}  // namespace pack
