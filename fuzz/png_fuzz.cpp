// The PNG decoder on arbitrary bytes; small pictures that decode must come
// back unchanged through the encoder.
#include <cstddef>
#include <cstdint>

#include "eng/png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::LoadResult<eng::Image> image = eng::decodePng(data, size, "fuzz.png");
    if (!image) return 0;
    const eng::Image& img = image.value();
    if (img.rgba.size() != size_t(img.width) * size_t(img.height) * 4) __builtin_trap();
    if (img.width * img.height <= 4096) {
        eng::LoadResult<std::vector<uint8_t>> png = eng::encodePng(img.width, img.height, img.rgba.data());
        if (!png) __builtin_trap();
        eng::LoadResult<eng::Image> again = eng::decodePng(png.value().data(), png.value().size(), "again.png");
        if (!again || again.value().rgba != img.rgba) __builtin_trap();
    }
    return 0;
}
