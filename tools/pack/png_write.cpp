/*
 * Passes the image's size and raw pixels straight to the engine's PNG writer.
 */
#include "pack/png_write.h"

#include "eng/png.h"

namespace pack {

bool writePng(const std::string& path, const Image& image, std::string* error) {
    return eng::writePng(path, image.width(), image.height(), image.pixels().data(), error);
}

}  // namespace pack
