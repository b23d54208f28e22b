// UTF-8 text, the engine's one reading and writing of it (labels, the Java
// bridge, the asset tools).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The code points of UTF-8 text. Each maximal ill-formed subsequence (stray
// continuation byte, cut-off or overlong sequence, surrogate, value above
// U+10FFFF) becomes one U+FFFD, and decoding goes on after it.
std::vector<uint32_t> decodeUtf8(std::string_view text);

// Appends one code point as UTF-8 (a surrogate or a value above U+10FFFF as U+FFFD).
void appendUtf8(std::string& out, uint32_t codepoint);
std::string encodeUtf8(uint32_t codepoint);

}  // namespace eng
