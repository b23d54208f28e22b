/*
 * Converts between UTF-8 bytes and code points, putting U+FFFD in place of what is not valid in
 * either direction. Decoding is a single forward pass that reports no errors, and encoding appends
 * to a string the caller owns.
 */
#include "eng/utf8.h"

namespace eng {

namespace {
constexpr uint32_t kReplacement = 0xFFFD;
}

std::vector<uint32_t> decodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    // Each pass of the loop eats at least one byte and adds one code point, so this room is
    // enough.
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b0 = s[i++];
        if (b0 < 0x80) {
            out.push_back(b0);
            continue;
        }
        // Lead byte: how many continuation bytes follow, and the allowed range
        // of the first one (which rules out overlong forms, surrogates and
        // values above U+10FFFF).
        int need = 0;
        uint32_t cp = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            need = 1;
            cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            need = 2;
            cp = b0 & 0x0F;
            // After E0, a byte below A0 would spell a value under 0x800; after ED, one above 9F
            // would spell a surrogate.
            if (b0 == 0xE0) lo = 0xA0;
            if (b0 == 0xED) hi = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            need = 3;
            cp = b0 & 0x07;
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;
        } else {
            out.push_back(kReplacement);
            continue;
        }
        int got = 0;
        // E2 82 AC goes from 0x2 to 0x82 to 0x20AC. E2 82 41 stops at 41 and gives U+FFFD, then
        // "A".
        while (got < need && i < n && s[i] >= lo && s[i] <= hi) {
            cp = (cp << 6) | (s[i] & 0x3F);
            ++i;
            ++got;
            // Only the first continuation byte has a narrowed range.
            lo = 0x80;
            hi = 0xBF;
        }
        // A broken sequence: the byte that broke it starts anew.
        out.push_back(got < need ? kReplacement : cp);
    }
    return out;
}

void appendUtf8(std::string& out, uint32_t cp) {
    // Replaced up front, so the branches below see only encodable values. For example, 0xE9
    // becomes C3 A9.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string encodeUtf8(uint32_t codepoint) {
    std::string s;
    appendUtf8(s, codepoint);
    return s;
}

}  // namespace eng
