/*
 * Draws filled shapes and pixel-font labels into an RGBA byte buffer, and derives short labels and
 * hashes from names. Shapes, strokes and text replace pixels, alpha included, and are clipped to
 * the picture; blend alone mixes a colour with what is already there. drawLabel wraps a text into
 * lines, looks for the largest scale at which it or its compact form fits, and hands the lines to
 * drawText. Its fitting sums are those of textWidth and textHeight turned round, so the three must
 * change together.
 */
#include "pack/image.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "eng/utf8.h"
#include "pack/pixel_font.h"

namespace pack {

// Splits the hue circle into six sectors of 60 degrees: c is the strongest channel, x the middle
// one, and m is added to all three to reach v. Hue 120 with s and v at 1 gives c 1, x 0 and sector
// 2, pure green.
Rgba hsv(double hue, double s, double v, uint8_t alpha) {
    // fmod keeps the sign of its argument, so -30 stays -30; adding 360 and reducing again gives
    // 330.
    hue = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0);
    const double c = v * s;
    const double x = c * (1 - std::fabs(std::fmod(hue / 60.0, 2.0) - 1));
    const double m = v - c;
    double r = 0, g = 0, b = 0;
    switch (int(hue / 60.0)) {
        case 0: r = c, g = x; break;
        case 1: r = x, g = c; break;
        case 2: g = c, b = x; break;
        case 3: g = x, b = c; break;
        case 4: r = x, b = c; break;
        default: r = c, b = x; break;
    }
    auto to8 = [](double f) { return uint8_t(std::lround(std::clamp(f, 0.0, 1.0) * 255.0)); };
    return {to8(r + m), to8(g + m), to8(b + m), alpha};
}

// Up to 1 the channels are multiplied; above 1 they move that fraction of the way to 255. A
// channel of 100 becomes 45 at 0.45 and 154 at 1.35. Alpha is kept.
Rgba shade(Rgba c, double f) {
    auto ch = [f](uint8_t v) {
        const double out = f <= 1 ? v * f : v + (255 - v) * (f - 1);
        return uint8_t(std::lround(std::clamp(out, 0.0, 255.0)));
    };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

// The match is case-sensitive, and an unknown word leaves *s as it was.
bool parseShape(const std::string& w, Shape* s) {
    static const std::pair<const char*, Shape> kNames[] = {
        {"box", Shape::Box},         {"round", Shape::Round}, {"circle", Shape::Circle},
        {"diamond", Shape::Diamond}, {"ring", Shape::Ring},   {"gradient", Shape::Gradient},
    };
    for (const auto& [name, shape] : kNames)
        if (w == name) {
            *s = shape;
            return true;
        }
    return false;
}

// A negative size becomes 0. The buffer starts as zero bytes, which is kClear already, so a clear
// fill needs no pass. width_ and height_ must stay declared before pixels_, whose size is computed
// from them.
Image::Image(int width, int height, Rgba fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(size_t(width_) * size_t(height_) * 4) {
    if (fill.a || fill.r || fill.g || fill.b) fillRect(0, 0, width_, height_, fill);
}

Rgba Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kClear;
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::put(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

// Weights each channel by its alpha and divides by the resulting alpha oa, as colours are not
// premultiplied. White at alpha 128 over opaque black gives an opaque grey of 128.
void Image::blend(int x, int y, Rgba c) {
    if (c.a == 255) return put(x, y, c);
    const Rgba d = at(x, y);
    const double a = c.a / 255.0, da = d.a / 255.0;
    const double oa = a + da * (1 - a);
    // Both pixels are fully transparent here, and mix would divide by zero.
    if (oa <= 0) return put(x, y, kClear);
    auto mix = [&](uint8_t s, uint8_t t) {
        return uint8_t(std::lround((s * a + t * da * (1 - a)) / oa));
    };
    put(x, y, {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), uint8_t(std::lround(oa * 255))});
}

// The ranges x0 to x1 and y0 to y1 are half open: x -3 with w 10 writes columns 0 to 6.
void Image::fillRect(int x, int y, int w, int h, Rgba c) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
    for (int py = y0; py < y1; ++py) {
        uint8_t* p = &pixels_[(size_t(py) * size_t(width_) + size_t(x0)) * 4];
        for (int px = x0; px < x1; ++px, p += 4) p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
}

void Image::strokeRect(int x, int y, int w, int h, Rgba c, int t) {
    // Lets a thick border fill the box without spilling over its sides: a box 4 wide takes at most
    // 3.
    t = std::min({t, w / 2 + 1, h / 2 + 1});
    fillRect(x, y, w, t, c);
    fillRect(x, y + h - t, w, t, c);
    fillRect(x, y, t, h, c);
    fillRect(x + w - t, y, t, h, c);
}

void Image::verticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom) {
    for (int py = 0; py < h; ++py) {
        // The first row is exactly top and the last exactly bottom; a single row takes top, as h -
        // 1 would be zero.
        const double f = h > 1 ? double(py) / (h - 1) : 0;
        auto mix = [f](uint8_t a, uint8_t b) { return uint8_t(std::lround(a + (b - a) * f)); };
        fillRect(x, y + py, w, 1,
                 {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), mix(top.a, bottom.a)});
    }
}

// The curved and slanted shapes are painted in layers: the whole outline in the edge colour, then
// the same outline shrunk by the border in c. With border 0 the second layer covers the first.
void Image::shape(Shape s, int x, int y, int w, int h, Rgba c, int border) {
    if (w <= 0 || h <= 0) return;
    const Rgba edge = shade(c, 0.45);
    const double bw = border;
    switch (s) {
        case Shape::Box:
            fillRect(x, y, w, h, c);
            if (border > 0) strokeRect(x, y, w, h, edge, border);
            break;
        case Shape::Gradient:
            verticalGradient(x, y, w, h, shade(c, 1.35), shade(c, 0.7));
            if (border > 0) strokeRect(x, y, w, h, edge, border);
            break;
        case Shape::Round: {
            const double r = std::max(1.0, std::min(w, h) / 4.0);
            // Clamps the point to the rectangle of corner centres and measures the distance left
            // over. In a 40 by 40 box r is 10, so (2.5, 2.5) is 7.5 off on both axes: 112.5
            // against 100, outside.
            auto inset = [&](double px, double py, double d) {
                const double cx = std::clamp(px, r, w - r), cy = std::clamp(py, r, h - r);
                const double dx = px - cx, dy = py - cy;
                return px >= d && py >= d && px <= w - d && py <= h - d &&
                       dx * dx + dy * dy <= (r - d) * (r - d) + 1e-9;
            };
            fillWhere(x, y, w, h, edge, [&](double px, double py) { return inset(px, py, 0); });
            fillWhere(x, y, w, h, c, [&](double px, double py) { return inset(px, py, bw); });
            break;
        }
        case Shape::Circle:
        case Shape::Ring: {
            const double rx = w / 2.0, ry = h / 2.0;
            auto inside = [&](double px, double py, double d) {
                const double ax = rx - d, ay = ry - d;
                // A border as thick as the half-axis leaves no inner layer, and the division below
                // never sees zero.
                if (ax <= 0 || ay <= 0) return false;
                const double nx = (px - rx) / ax, ny = (py - ry) / ay;
                return nx * nx + ny * ny <= 1.0;
            };
            fillWhere(x, y, w, h, edge, [&](double px, double py) { return inside(px, py, 0); });
            fillWhere(x, y, w, h, c, [&](double px, double py) { return inside(px, py, bw); });
            if (s == Shape::Ring) {
                // Measured inward from the outer edge. A 40 by 40 ring with border 2 gets 10, so
                // its inner edge starts at radius 10 and the clear middle at radius 8.
                const double hole = std::max(bw + 1, std::min(w, h) * 0.25);
                fillWhere(x, y, w, h, edge, [&](double px, double py) { return inside(px, py, hole); });
                fillWhere(x, y, w, h, kClear,
                          [&](double px, double py) { return inside(px, py, hole + bw); });
            }
            break;
        }
        case Shape::Diamond: {
            const double cx = w / 2.0, cy = h / 2.0;
            auto inside = [&](double px, double py, double d) {
                const double ax = cx - d, ay = cy - d;
                if (ax <= 0 || ay <= 0) return false;
                return std::fabs(px - cx) / ax + std::fabs(py - cy) / ay <= 1.0;
            };
            fillWhere(x, y, w, h, edge, [&](double px, double py) { return inside(px, py, 0); });
            // The inset runs along the axes but the border is seen across the slanted side; on a
            // square box that is shorter by the square root of 2, hence about 1.4.
            fillWhere(x, y, w, h, c, [&](double px, double py) { return inside(px, py, bw * 1.4); });
            break;
        }
    }
}

// Transparent source pixels are copied too and erase what was there.
void Image::blit(const Image& src, int x, int y) {
    for (int py = 0; py < src.height(); ++py) {
        const int ty = y + py;
        if (ty < 0 || ty >= height_) continue;
        for (int px = 0; px < src.width(); ++px) put(x + px, ty, src.at(px, py));
    }
}

// ---- text ---------------------------------------------------------------------

namespace {

constexpr int kLinePitch = 10;  // glyph rows 2-10 plus one row of spacing
constexpr int kFirstRow = 2;

const Glyph& glyphOrQuestion(uint32_t cp) {
    const Glyph* g = findGlyph(cp);
    // Relies on the font having a '?' glyph.
    return g ? *g : *findGlyph('?');
}

std::vector<std::string> splitWords(const std::string& s) {
    std::vector<std::string> words;
    std::string cur;
    for (char c : s) {
        if (c == ' ') {
            if (!cur.empty()) words.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) words.push_back(cur);
    return words;
}

// Counts characters, not bytes, since each character takes one advance when drawn.
size_t length(const std::string& s) { return eng::decodeUtf8(s).size(); }

std::string prefix(const std::string& s, size_t n) {
    std::string out;
    size_t k = 0;
    for (uint32_t cp : eng::decodeUtf8(s)) {
        if (k++ == n) break;
        out += eng::encodeUtf8(cp);
    }
    return out;
}

// Lines of at most `perLine` characters; long words are broken.
std::vector<std::string> wrap(const std::string& text, size_t perLine) {
    std::vector<std::string> lines;
    std::string cur;
    for (std::string w : splitWords(text)) {
        // perLine must be at least 1, or w would never get shorter; drawLabel skips scales where
        // it is 0. "Pobb Running" at 5 gives "Pobb", "Runni" and "ng", and the last can still take
        // the next word.
        while (length(w) > perLine) {
            if (!cur.empty()) lines.push_back(cur), cur.clear();
            lines.push_back(prefix(w, perLine));
            w = w.substr(prefix(w, perLine).size());
        }
        if (w.empty()) continue;
        if (cur.empty()) {
            cur = w;
        } else if (length(cur) + 1 + length(w) <= perLine) {
            cur += ' ' + w;
        } else {
            lines.push_back(cur);
            cur = w;
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

}  // namespace

int outlineFor(int scale) { return std::max(1, scale / 2); }

int textWidth(const std::string& utf8, int scale) {
    const int n = int(length(utf8));
    return n == 0 ? 0 : (n * kGlyphAdvance - 1) * scale + 2 * outlineFor(scale);
}

// Two lines at scale 2 take (2 * 10 - 1) * 2 + 2 * 1 = 40 pixels: the spacing row after the last
// line is left out, the outline counts on both sides.
int textHeight(int lines, int scale) {
    return lines <= 0 ? 0 : (lines * kLinePitch - 1) * scale + 2 * outlineFor(scale);
}

// Paints all outlines before any letter; in a single pass a letter's outline could cover part of
// its neighbour. Without the outline the text still keeps the same position.
void drawText(Image& img, int x, int y, const std::string& utf8, int scale, Rgba color, bool outline) {
    const Rgba dark = {20, 20, 28, 255};
    const int t = outlineFor(scale);
    // (x, y) is the top-left of the outlined box; glyph row kFirstRow lands
    // one scaled pixel below it.
    for (int pass = outline ? 0 : 1; pass < 2; ++pass) {
        int pen = x + t;
        for (uint32_t cp : eng::decodeUtf8(utf8)) {
            const Glyph& g = glyphOrQuestion(cp);
            for (int row = 0; row < kGlyphHeight; ++row) {
                for (int col = 0; col < kGlyphWidth; ++col) {
                    // The highest of the kGlyphWidth bits is the leftmost column.
                    if (!(g.rows[row] & (1u << (kGlyphWidth - 1 - col)))) continue;
                    const int px = pen + col * scale;
                    const int py = y + t + (row - kFirstRow) * scale;
                    if (pass == 0)
                        img.fillRect(px - t, py - t, scale + 2 * t, scale + 2 * t, dark);
                    else
                        img.fillRect(px, py, scale, scale, color);
                }
            }
            pen += kGlyphAdvance * scale;
        }
    }
}

// At each scale the full text is tried before the compact form, so a compact label at scale 2 wins
// over the full text at scale 1. Blank text yields no lines and returns false.
bool drawLabel(Image& img, int x, int y, int w, int h, const std::string& text, int scale, Rgba color) {
    const std::string forms[2] = {text, compactLabel(text)};
    for (int s = std::max(1, scale); s >= 1; --s) {
        const int perLine = ((w - 2 * outlineFor(s)) / s + 1) / kGlyphAdvance;
        // A height of 40 at scale 2 gives (38 / 2 + 1) / 10 = 2 lines, matching textHeight.
        const int maxLines = ((h - 2 * outlineFor(s)) / s + 1) / kLinePitch;
        if (perLine <= 0 || maxLines <= 0) continue;
        for (const std::string& form : forms) {
            const auto lines = wrap(form, size_t(perLine));
            // The compact form at scale 1 is the last resort and is drawn even when lines must be
            // cut. The address is compared because both forms may hold equal text.
            const bool last = s == 1 && &form == &forms[1];
            if (int(lines.size()) > maxLines && !last) continue;
            const int n = std::min(int(lines.size()), maxLines);
            const int top = y + (h - textHeight(n, s)) / 2;
            for (int i = 0; i < n; ++i) {
                const int lx = x + (w - textWidth(lines[size_t(i)], s)) / 2;
                drawText(img, lx, top + i * kLinePitch * s, lines[size_t(i)], s, color);
            }
            return n > 0;
        }
    }
    return false;
}

// Keeps digits, capitals and the first letter of each word, raised to upper case; a letter after a
// digit starts a word too. "fooBar2x" gives "FB2X", and a text of separators alone comes back
// unchanged.
std::string compactLabel(const std::string& text) {
    std::string out;
    bool start = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isdigit(c)) {
            out += char(c);
            start = true;
            continue;
        }
        if (c == ' ' || c == '_' || c == '-' || c == '.') {
            start = true;
            continue;
        }
        const bool upper = std::isupper(c) != 0;
        if (start || upper) out += char(start ? std::toupper(c) : c);
        start = false;
    }
    return out.empty() ? text : out;
}

std::string labelFromName(const std::string& name) {
    std::string base = name;
    const size_t slash = base.find_last_of('/');
    if (slash != std::string::npos) base = base.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    // A dot in first place is no extension, so ".png" does not become empty.
    if (dot != std::string::npos && dot > 0) base = base.substr(0, dot);
    std::string out;
    for (size_t i = 0; i < base.size(); ++i) {
        char c = base[i];
        if (c == '_' || c == '-') c = ' ';
        // Leading zeros of a number go, but a lone 0 stays.
        const bool numberStart = i == 0 || !std::isdigit(static_cast<unsigned char>(base[i - 1]));
        if (c == '0' && numberStart) {
            size_t j = i;
            while (j < base.size() && base[j] == '0') ++j;
            if (j < base.size() && std::isdigit(static_cast<unsigned char>(base[j]))) {
                // The loop's own step then lands on the first non-zero digit: "0003" continues at
                // the 3. Zeros inside 100 follow a digit and never get here.
                i = j - 1;
                continue;
            }
        }
        out += c;
    }
    return out;
}

uint32_t hashName(const std::string& s) {
    uint32_t h = 2166136261u;
    // Bytes are taken as unsigned, as a negative char would be sign-extended and change the hash.
    // The multiplication is meant to wrap at 32 bits.
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

}  // namespace pack
