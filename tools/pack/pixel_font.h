// A tiny built-in pixel font for the placeholder pack: labels inside cells
// and the glyphs of the generated bitmap fonts.
//
// Every glyph is 5 pixels wide in a cell of 11 rows: rows 0-1 hold the
// accents of capitals, rows 2-8 the capitals and digits (the baseline lies
// under row 8), lowercase letters stand in rows 4-8 with their accents in
// rows 2-3, and descenders reach rows 9-10.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pack {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 11;
inline constexpr int kGlyphAdvance = 6;
inline constexpr int kGlyphBaseline = 9;  // rows above the baseline

struct Glyph {
    uint32_t codepoint = 0;
    // kGlyphHeight rows of kGlyphWidth bits, bit 4 the leftmost pixel.
    uint8_t rows[kGlyphHeight] = {};
    // First and last row holding a pixel (both -1 for the space).
    int top = -1, bottom = -1;
};

// Every glyph of the font, sorted by code point: the printable ASCII range,
// the German and French letters and a few typographic marks.
const std::vector<Glyph>& pixelFont();

// The glyph of a code point, or null when the font has none.
const Glyph* findGlyph(uint32_t codepoint);

}  // namespace pack
