// AngelCode BMFont descriptions in the text form (".fnt" with its page
// pictures): info, common, page, chars/char and kernings/kerning lines, LF or
// CRLF line ends. The XML and binary forms are refused as unsupported. A
// `chars count=` other than the characters the file holds (a file cut
// short) is logged once and the font is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "eng/load_result.h"

namespace eng {

struct BMGlyph {
    uint32_t id = 0;
    int x = 0, y = 0, width = 0, height = 0;  // in the page picture, pixels from its top-left
    int xoffset = 0, yoffset = 0;             // from the pen position and the line's top
    int xadvance = 0;
    int page = 0;
};

struct BMFontData {
    std::string face;
    int size = 0;
    int lineHeight = 0;
    int base = 0;
    int scaleW = 0, scaleH = 0;
    // Page picture names as written in the file, by page id.
    std::vector<std::string> pages;
    std::unordered_map<uint32_t, BMGlyph> glyphs;
    std::unordered_map<uint64_t, int> kernings;

    const BMGlyph* glyph(uint32_t id) const {
        auto it = glyphs.find(id);
        return it == glyphs.end() ? nullptr : &it->second;
    }
    int kerning(uint32_t first, uint32_t second) const {
        auto it = kernings.find((uint64_t(first) << 32) | second);
        return it == kernings.end() ? 0 : it->second;
    }
};

inline constexpr int kMaxFontPages = 64;

LoadResult<BMFontData> parseBMFont(const uint8_t* data, size_t size, const std::string& name);

}  // namespace eng
