// RGBA pictures in memory and the few drawing steps the placeholder pack
// needs: filled shapes with a border, gradients and short pixel-font labels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pack {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

inline constexpr Rgba kClear{0, 0, 0, 0};
inline constexpr Rgba kWhite{255, 255, 255, 255};
inline constexpr Rgba kBlack{0, 0, 0, 255};

// A colour from hue (0-360), saturation and value (0-1).
Rgba hsv(double hue, double saturation, double value, uint8_t alpha = 255);
Rgba shade(Rgba c, double factor);  // factor < 1 darkens, > 1 lightens

enum class Shape { Box, Round, Circle, Diamond, Ring, Gradient };

// Parses "box", "round", "circle", "diamond", "ring", "gradient".
bool parseShape(const std::string& word, Shape* shape);

class Image {
public:
    Image() = default;
    Image(int width, int height, Rgba fill = kClear);

    int width() const { return width_; }
    int height() const { return height_; }
    // Rows run top to bottom, four bytes a pixel.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& pixels() { return pixels_; }

    Rgba at(int x, int y) const;
    // Writes one pixel; outside the picture nothing happens.
    void put(int x, int y, Rgba c);
    // Source-over blend of one pixel.
    void blend(int x, int y, Rgba c);

    void fillRect(int x, int y, int w, int h, Rgba c);
    void strokeRect(int x, int y, int w, int h, Rgba c, int thickness = 1);
    // Fills the part of a box where inside(px, py) holds, px and py taken at
    // the pixel centre relative to the box (0..w, 0..h).
    template <class F>
    void fillWhere(int x, int y, int w, int h, Rgba c, F inside) {
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px)
                if (inside(px + 0.5, py + 0.5)) put(x + px, y + py, c);
    }
    void verticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom);

    // A coloured shape filling the box, with a darker border `border` pixels wide.
    void shape(Shape s, int x, int y, int w, int h, Rgba c, int border);

    // Copies another picture in (no blending).
    void blit(const Image& src, int x, int y);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

// Pixel-font text. `scale` multiplies every font pixel; the text is drawn
// with a dark outline (outlineFor(scale) pixels) so it reads on any colour.
// The outline's thickness at a scale.
int outlineFor(int scale);
int textWidth(const std::string& utf8, int scale);
int textHeight(int lines, int scale);
void drawText(Image& img, int x, int y, const std::string& utf8, int scale, Rgba color,
              bool outline = true);

// Draws a label centred in the box, wrapped on spaces and shrunk (to a
// compact form, then to scale 1) until it fits; what still does not fit is
// cut. Returns false when not even one character fits.
bool drawLabel(Image& img, int x, int y, int w, int h, const std::string& text, int scale,
               Rgba color = kWhite);

// The compact form of a name for small cells: "Pobb_Run_0003" -> "PR3".
std::string compactLabel(const std::string& text);
// A readable label from a file name: extension dropped, leading zeros of
// numbers dropped, underscores and dashes as spaces ("Pobb_Run_0003.png" ->
// "Pobb Run 3").
std::string labelFromName(const std::string& name);

// FNV-1a, for colours and synthesized sounds that follow from a name.
uint32_t hashName(const std::string& s);

}  // namespace pack
