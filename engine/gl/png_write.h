// Writes RGBA rows (top to bottom) as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng::detail {

bool writePngRgba(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                  std::string* error);

}  // namespace eng::detail
