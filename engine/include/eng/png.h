// PNG pictures in and out, always as RGBA with 8 bits per channel at the
// picture's true size; rows run top to bottom (pixel (x, y) at 4 * (y * width + x)).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "eng/load_result.h"

namespace eng {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Limits a picture header must meet before any pixel memory is taken.
inline constexpr int kMaxImageSide = 8192;
inline constexpr size_t kMaxImageBytes = size_t(128) << 20;

// Palette, grey, 16-bit and tRNS pictures are expanded to RGBA8 (16-bit
// channels rounded to 8). `name` appears in the error message.
LoadResult<Image> decodePng(const uint8_t* data, size_t size, const std::string& name);
// Reads a game file through FileUtils and decodes it.
LoadResult<Image> loadPng(const std::string& name);

// Encodes RGBA8 pixels (rows top to bottom) as an 8-bit RGBA PNG.
LoadResult<std::vector<uint8_t>> encodePng(int width, int height, const uint8_t* rgba);
// Encodes and writes to a file path (replacing it). False with *error set on failure.
bool writePng(const std::string& path, int width, int height, const uint8_t* rgba,
              std::string* error = nullptr);
inline bool writePng(const std::string& path, const Image& image, std::string* error = nullptr) {
    return writePng(path, image.width, image.height, image.rgba.data(), error);
}

}  // namespace eng
