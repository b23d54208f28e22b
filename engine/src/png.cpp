/*
 * Converts between PNG data and tightly packed 8-bit RGBA rows, through libpng. Decoding and
 * encoding each have an outer function that owns the buffers and an inner one that makes the
 * libpng calls under setjmp. libpng pulls input and pushes output through call-backs that share a
 * PngIo, and an error leaves its text there before jumping back to the inner function, which frees
 * the libpng structs and returns false. The outer function then turns that text into a failed
 * LoadResult. loadPng and writePng add the file access around this.
 */
#include "eng/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "eng/file_utils.h"
#include "eng/log.h"

namespace eng {
namespace {

// State shared with libpng's call-backs. Plain data only: libpng reports
// errors by longjmp, which must not skip any C++ destructor, so every
// object with one lives in the caller of the setjmp frame.
struct PngIo {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    std::vector<uint8_t>* out = nullptr;  // encoding
    bool outOfMemory = false;
    char message[200] = {};
};

// libpng requires that an error handler does not return, hence the jump to the setjmp of
// decodeInto or encodeInto. The text is copied first, cut to the size of message, because it is
// read after the libpng structs are gone.
void onError(png_structp png, png_const_charp msg) {
    auto* io = static_cast<PngIo*>(png_get_error_ptr(png));
    std::snprintf(io->message, sizeof io->message, "%s", msg ? msg : "error");
    png_longjmp(png, 1);
}

// Warnings are dropped; the work goes on after them.
void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep dst, png_size_t n) {
    auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
    // pos never passes size, so the subtraction cannot wrap, whereas pos + n might. With size 100
    // and pos 90, a request for 11 bytes fails and one for 10 passes.
    if (n > io->size - io->pos) png_error(png, "file is truncated");
    std::memcpy(dst, io->data + io->pos, n);
    io->pos += n;
}

void writeBytes(png_structp png, png_bytep src, png_size_t n) {
    auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
    // No exception may cross libpng's C frames.
    try {
        io->out->insert(io->out->end(), src, src + n);
    } catch (...) {
        io->outOfMemory = true;
    }
    // Jump only once the handler has ended.
    if (io->outOfMemory) png_error(png, "out of memory");
}

// Nothing to flush, since the output is a vector in memory. Given a null flush function, libpng
// may use its own default, which expects a stdio file.
void flushBytes(png_structp) {}

struct DecodeBuffers {
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
};

// Grows `v` to `n` bytes without ever reserving much beyond `limit`.
bool growTo(std::vector<uint8_t>& v, size_t n, size_t limit) {
    if (n > v.capacity()) {
        // Doubling keeps the number of reallocations low. With a limit of 100000 bytes, the first
        // small row reserves 65536, and the next growth would want 131072 but is cut to 100000. A
        // first row larger than 65536 gets its own size through the last check.
        size_t want = v.capacity() < 65536 ? 65536 : v.capacity() * 2;
        if (want > limit) want = limit;
        if (want < n) want = n;
        try {
            v.reserve(want);
        } catch (...) {
            return false;
        }
    }
    // The capacity is already there, so this cannot allocate and throw outside the try block.
    v.resize(n);
    return true;
}

// Every libpng call of one decode. Holds no object with a destructor.
bool decodeInto(PngIo* io, DecodeBuffers* buf) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, io, onError, onWarning);
    if (!png) {
        std::snprintf(io->message, sizeof io->message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(io->message, sizeof io->message, "out of memory");
        return false;
    }
    // Every png_error after this point comes back here with a nonzero value. png and info are not
    // changed between setjmp and such a jump, so both still hold valid values for the clean-up.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Must precede png_read_info, so that an oversized header is refused while it is being read.
    // The next call limits what a single chunk may allocate to 8 MiB.
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_set_chunk_malloc_max(png, 8u << 20);
    png_set_read_fn(png, io, readBytes);
    png_read_info(png, info);

    png_uint_32 w = 0, h = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    // Checks the size in bytes as well as each side, since two allowed sides can still multiply to
    // more than kMaxImageBytes. It runs before any pixel memory is requested.
    if (w == 0 || h == 0 || w > png_uint_32(kMaxImageSide) || h > png_uint_32(kMaxImageSide) ||
        size_t(w) * size_t(h) * 4 > kMaxImageBytes) {
        png_error(png, "picture size out of range");
    }

    // From here to the filler, each kind of PNG is brought to four 8-bit channels. A palette
    // becomes RGB, gray is widened to 8 bits and then to RGB, 16-bit samples are scaled down, and
    // tRNS transparency becomes an alpha channel.
    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (hasTrns) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Pictures with neither an alpha channel nor tRNS get an opaque fourth byte: the RGB pixel 10
    // 20 30 becomes 10 20 30 255. With tRNS the alpha byte is already supplied, and a filler would
    // be wrong.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !hasTrns) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    // Applies the transformations requested above, so it must follow them; only then does
    // png_get_rowbytes report the converted row size.
    png_read_update_info(png, info);
    const size_t rowBytes = size_t(w) * 4;
    // The buffers below are sized for w * 4 bytes per row, and libpng writes whole rows without
    // knowing that size. A 100 pixel wide picture must give exactly 400.
    if (png_get_rowbytes(png, info) != rowBytes) png_error(png, "unexpected row layout");

    buf->width = w;
    buf->height = h;
    const size_t total = rowBytes * h;
    if (passes == 1) {
        // Row by row: memory grows only as far as the data really reaches.
        for (png_uint_32 y = 0; y < h; ++y) {
            if (!growTo(buf->pixels, rowBytes * (size_t(y) + 1), total)) png_error(png, "out of memory");
            // The row address is taken after growTo, which may have moved the buffer.
            png_read_row(png, buf->pixels.data() + rowBytes * y, nullptr);
        }
    } else {
        // Each interlace pass returns to rows of the whole picture, so all of it must be in memory
        // from the start.
        if (!growTo(buf->pixels, total, total)) png_error(png, "out of memory");
        bool rowsOk = true;
        try {
            buf->rows.resize(h);
        } catch (...) {
            rowsOk = false;
        }
        // Raised outside the handler, because a longjmp out of a catch block would skip the end of
        // the exception.
        if (!rowsOk) png_error(png, "out of memory");
        // Row pointers are taken only now that pixels has its final size; a later reallocation
        // would leave them dangling.
        for (png_uint_32 y = 0; y < h; ++y) buf->rows[y] = buf->pixels.data() + rowBytes * y;
        png_read_image(png, buf->rows.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Expects h rows of w * 4 bytes with no padding between them, top row first.
bool encodeInto(PngIo* io, png_uint_32 w, png_uint_32 h, const uint8_t* rgba) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, io, onError, onWarning);
    if (!png) {
        std::snprintf(io->message, sizeof io->message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(io->message, sizeof io->message, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, io, writeBytes, flushBytes);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (png_uint_32 y = 0; y < h; ++y) {
        png_write_row(png, const_cast<png_bytep>(rgba + size_t(w) * 4 * y));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

LoadResult<Image> decodePng(const uint8_t* data, size_t size, const std::string& name) {
    // The signature is 8 bytes long, so shorter input is turned away before png_sig_cmp reads it.
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        return LoadResult<Image>::failure(name + ": not a PNG file");
    }
    PngIo io;
    io.data = data;
    io.size = size;
    DecodeBuffers buf;
    if (!decodeInto(&io, &buf)) return LoadResult<Image>::failure(name + ": bad PNG: " + io.message);
    Image image;
    image.width = static_cast<int>(buf.width);
    image.height = static_cast<int>(buf.height);
    image.rgba = std::move(buf.pixels);
    return LoadResult<Image>::success(std::move(image));
}

LoadResult<Image> loadPng(const std::string& name) {
    LoadResult<Bytes> bytes = FileUtils::shared().readFile(name);
    if (!bytes) return LoadResult<Image>::failure(bytes.error());
    return decodePng(bytes.value().data(), bytes.value().size(), name);
}

LoadResult<std::vector<uint8_t>> encodePng(int width, int height, const uint8_t* rgba) {
    using R = LoadResult<std::vector<uint8_t>>;
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide || !rgba) {
        return R::failure(format("cannot encode a %dx%d picture", width, height));
    }
    // Owned here, outside the setjmp frame, so a jump out of libpng cannot skip its destructor.
    std::vector<uint8_t> out;
    PngIo io;
    io.out = &out;
    if (!encodeInto(&io, png_uint_32(width), png_uint_32(height), rgba)) {
        return R::failure(std::string("PNG encoding failed: ") + io.message);
    }
    return R::success(std::move(out));
}

// Encodes fully before opening the path, so a failed encoding does not truncate an existing file.
// error may be null.
bool writePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string* error) {
    LoadResult<std::vector<uint8_t>> png = encodePng(width, height, rgba);
    if (!png) {
        if (error) *error = path + ": " + png.error();
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = path + ": cannot open for writing";
        return false;
    }
    const std::vector<uint8_t>& bytes = png.value();
    const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may reach the disk only at fclose, so a full disk can show up here even after
    // a complete fwrite. The file is closed whether or not the write succeeded.
    const bool closed = std::fclose(f) == 0;
    if (!wrote || !closed) {
        if (error) *error = path + ": write failed";
        return false;
    }
    return true;
}

}  // namespace eng
