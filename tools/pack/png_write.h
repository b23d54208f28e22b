// Writing pictures as PNG files: the one place the pack encodes PNG.
#pragma once

#include <string>

#include "pack/image.h"

namespace pack {

// Writes the picture as an 8-bit RGBA PNG; on failure returns false and
// says why in `error`.
bool writePng(const std::string& path, const Image& image, std::string* error);

}  // namespace pack
