// Layer data of TMX maps in every encoding the Tiled editor writes, for tests
// and benchmarks that need maps the level fixture does not make.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pack {

// The encodings by the names used here: "xml" (<tile> elements), "csv",
// "base64", and base64 with "zlib", "gzip" or "zstd".
inline constexpr const char* kTmxEncodings[] = {"xml", "csv", "base64", "zlib", "gzip", "zstd"};

// The <data> element holding `cells` (raw values, row by row) in `encoding`.
std::string tmxLayerData(const std::vector<uint32_t>& cells, const std::string& encoding);

std::string base64(const std::vector<uint8_t>& bytes);

}  // namespace pack
