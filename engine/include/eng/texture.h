// A picture in memory: RGBA, 8 bits per channel, at its true pixel size.
// The pixels stay here so that the renderer can upload them again after a
// lost GL context, and so that headless code needs no GL at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "eng/ref.h"
#include "eng/types.h"

namespace eng {

enum class PixelFormat : uint8_t {
    RGBA8888,
    RGBA4444,  // stored as RGBA8 with each channel cut to 4 bits
};

class Texture : public Ref {
public:
    // Rows run top to bottom: pixel (x, y) is at 4 * (y * width + x).
    static Ptr<Texture> createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                         std::string source = {});
    ~Texture() override;

    // Textures alive in the process, cached or not (tests read it).
    static long liveCount() { return liveCount_; }

    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    Size contentSize() const { return Size(float(width_), float(height_)); }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // The file the pixels came from (empty for generated textures).
    const std::string& source() const { return source_; }
    PixelFormat pixelFormat() const { return format_; }

    // Nearest-neighbour (aliased) or linear sampling.
    bool isAntialiased() const { return antialiased_; }
    void setAliasTexParameters();
    void setAntiAliasTexParameters();

    // Replaces the pixels (context loss reload, tests); marks the GL copy stale.
    void setPixels(int width, int height, std::vector<uint8_t> rgba);
    void setPixelFormat(PixelFormat format);

    // GL side, managed by the renderer: the texture name and the upload
    // generation it belongs to. `revision` changes whenever pixels or
    // sampling change, so the renderer knows to upload again.
    uint32_t glName = 0;
    uint32_t glGeneration = 0;
    uint32_t glRevision = 0;
    uint32_t revision() const { return revision_; }

    // Called with the GL name of a texture that is destroyed (set by the renderer).
    static void (*glNameReleaser)(uint32_t name);
    // The upload generation of the live GL context. A name from an older
    // generation belongs to a context that is gone and is never released.
    static uint32_t glLiveGeneration;

private:
    Texture() { ++liveCount_; }
    static long liveCount_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    std::string source_;
    PixelFormat format_ = PixelFormat::RGBA8888;
    bool antialiased_ = true;
    uint32_t revision_ = 1;
};

}  // namespace eng
