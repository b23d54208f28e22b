#include "pack/png_write.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace pack {

bool writePng(const std::string& path, const Image& image, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    if (image.width() <= 0 || image.height() <= 0) return fail("empty picture");
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return fail("cannot open for writing");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return fail("out of memory");
    }
    std::vector<png_bytep> rows(size_t(image.height()));
    for (int y = 0; y < image.height(); ++y)
        rows[size_t(y)] = const_cast<png_bytep>(&image.pixels()[size_t(y) * size_t(image.width()) * 4]);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return fail("libpng failed");
    }
    png_init_io(png, f);
    // Flat placeholder colours compress well even at a fast level.
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(f) != 0) return fail("write failed");
    return true;
}

}  // namespace pack
