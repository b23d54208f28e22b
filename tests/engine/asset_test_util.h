// Helpers for the asset tests: a scratch asset folder, captured log lines,
// the shared third-party files and a small PNG writer.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "eng/file_utils.h"
#include "eng/log.h"
#include "eng/png.h"
#include "eng/texture_cache.h"

namespace asset_test {

inline std::string sharedTestdata() {
#ifdef MB_SHARED_TESTDATA
    return MB_SHARED_TESTDATA;
#else
    return {};
#endif
}

// Skips the test when the third-party files are absent.
#define SKIP_WITHOUT_TESTDATA()                                                       \
    do {                                                                              \
        if (!std::filesystem::exists(asset_test::sharedTestdata() + "/README.md"))    \
            GTEST_SKIP() << "no shared test data at " << asset_test::sharedTestdata(); \
    } while (0)

// An empty asset folder of its own, set as the asset root; caches emptied
// before and after, log lines captured.
class AssetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/mb_assets_XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        ASSERT_NE(made, nullptr);
        dir_ = made;
        eng::FileUtils::shared().setAssetRoot(dir_);
        eng::FileUtils::shared().setSizeFolder("");
        eng::TextureCache::shared().removeAllTextures();
        eng::TextureCache::shared().setDefaultPixelFormat(eng::PixelFormat::RGBA8888);
        eng::resetLogOnce();
        eng::setLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    void TearDown() override {
        eng::setLogSink({});
        clearCaches();
        eng::FileUtils::shared().setAssetRoot(".");
        eng::FileUtils::shared().setSizeFolder("");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    virtual void clearCaches() { eng::TextureCache::shared().removeAllTextures(); }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    void writeText(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        std::ofstream(path(name), std::ios::binary) << text;
    }
    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        std::ofstream(path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A picture of one colour, or of `rgba` when given.
    void writePicture(const std::string& name, int w, int h, eng::Color4B c = {},
                      const std::vector<uint8_t>* rgba = nullptr) const {
        std::vector<uint8_t> px;
        if (rgba) {
            px = *rgba;
        } else {
            for (int i = 0; i < w * h; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
        }
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        std::string error;
        ASSERT_TRUE(eng::writePng(path(name), w, h, px.data(), &error)) << error;
    }
    // Copies a third-party file into the asset folder under the same relative name.
    void copyShared(const std::string& rel) const {
        std::filesystem::create_directories(std::filesystem::path(path(rel)).parent_path());
        std::filesystem::copy_file(sharedTestdata() + "/" + rel, path(rel),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    bool logged(const std::string& text) const {
        for (const std::string& l : lines_)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    int loggedCount(const std::string& text) const {
        int n = 0;
        for (const std::string& l : lines_)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }

    std::string dir_;
    std::vector<std::string> lines_;
};

}  // namespace asset_test
