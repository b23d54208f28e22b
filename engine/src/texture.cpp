/*
 * Holds a picture's RGBA bytes with its filter and format settings, and counts changes to them in
 * revision_. Setters that change nothing leave the count alone. The GL name is released on
 * destruction.
 */
#include "eng/texture.h"

#include <utility>

namespace eng {

void (*Texture::glNameReleaser)(uint32_t name) = nullptr;
uint32_t Texture::glLiveGeneration = 0;
long Texture::liveCount_ = 0;

Ptr<Texture> Texture::createWithPixels(int width, int height, std::vector<uint8_t> rgba, std::string source) {
    Ptr<Texture> t(new Texture);
    t->source_ = std::move(source);
    t->setPixels(width, height, std::move(rgba));
    return t;
}

Texture::~Texture() {
    --liveCount_;
    // A name from an earlier generation is not passed to the releaser.
    if (glName != 0 && glNameReleaser && glGeneration == glLiveGeneration) glNameReleaser(glName);
}

void Texture::setAliasTexParameters() {
    if (!antialiased_) return;
    antialiased_ = false;
    ++revision_;
}

void Texture::setAntiAliasTexParameters() {
    if (antialiased_) return;
    antialiased_ = true;
    ++revision_;
}

void Texture::setPixels(int width, int height, std::vector<uint8_t> rgba) {
    const size_t expected = static_cast<size_t>(width > 0 ? width : 0) * static_cast<size_t>(height > 0 ? height : 0) * 4;
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    pixels_ = std::move(rgba);
    // Short data is padded with zeros and long data cut, so pixels_ matches the stored size.
    pixels_.resize(expected, 0);
    if (format_ == PixelFormat::RGBA4444) {
        for (uint8_t& c : pixels_) c = static_cast<uint8_t>((c >> 4) * 17);
    }
    ++revision_;
}

void Texture::setPixelFormat(PixelFormat format) {
    if (format_ == format) return;
    format_ = format;
    if (format_ == PixelFormat::RGBA4444) {
        // Keeps the top four bits and spreads them over 0 to 255: 200 becomes 12 * 17 = 204.
        // Leaving this format later does not bring the lost bits back.
        for (uint8_t& c : pixels_) c = static_cast<uint8_t>((c >> 4) * 17);
    }
    ++revision_;
}

}  // namespace eng
