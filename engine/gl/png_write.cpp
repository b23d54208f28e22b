/*
 * Checks the pixel buffer's size, opens the target and lets libpng encode 8-bit RGBA rows straight
 * from the caller's memory. libpng failures jump back to one cleanup branch, with their text
 * carried in a PngError; every failure returns false through one helper.
 */
#include "png_write.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace eng::detail {

namespace {

struct PngError {
    std::string message;
};

void onError(png_structp png, png_const_charp msg) {
    auto* e = static_cast<PngError*>(png_get_error_ptr(png));
    if (e) e->message = msg;
    // libpng requires that an error handler never return, so control leaves through the jump.
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

}  // namespace

bool writePngRgba(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                  std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // Four bytes per pixel, no row padding: 2x3 needs exactly 24.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4)
        return fail("bad image size");
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return fail(std::string("cannot open for writing: ") + std::strerror(errno));

    PngError pe;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &pe, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return fail("out of memory");
    }
    // Built before setjmp, so a later jump skips no destructor.
    std::vector<png_const_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) rows[size_t(y)] = &rgba[size_t(y) * size_t(width) * 4];
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return fail("png: " + pe.message);
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered bytes, so a full disk may only show up here.
    if (std::fclose(f) != 0) return fail(std::string("write failed: ") + std::strerror(errno));
    return true;
}

}  // namespace eng::detail
