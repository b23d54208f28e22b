// Shared pieces of the pack tests: the generated pack's folder and manifest,
// a scratch folder, and the engine's log captured while a test runs.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "eng/asset_caches.h"
#include "eng/file_utils.h"
#include "eng/frame_cache.h"
#include "eng/log.h"
#include "eng/texture_cache.h"
#include "pack/manifest.h"

namespace pack_test {

inline std::string assetDir() { return MB_ASSET_DIR; }
inline std::string manifestPath() { return MB_ASSET_MANIFEST; }

// Captures the log and points the engine at an asset folder; the caches are
// emptied before and after.
class LogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        clearCaches();
        eng::resetLogOnce();
        eng::setLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    void TearDown() override {
        eng::setLogSink({});
        clearCaches();
        eng::FileUtils::shared().setAssetRoot(".");
        eng::FileUtils::shared().setSizeFolder("");
    }
    static void clearCaches() {
        eng::purgeAssetCaches();
    }
    void useAssets(const std::string& root, int tileSize) {
        eng::FileUtils::shared().setAssetRoot(root);
        eng::FileUtils::shared().setSizeFolder(tileSize ? std::to_string(tileSize) : std::string());
    }
    std::string logText() const {
        std::string all;
        for (const auto& l : lines_) all += "  " + l + "\n";
        return all;
    }

    std::vector<std::string> lines_;
};

// The log fixture over the generated pack, with its manifest read.
class PackFixture : public LogFixture {
protected:
    void SetUp() override {
        LogFixture::SetUp();
        manifest_ = pack::loadManifest(manifestPath());
        ASSERT_TRUE(manifest_.ok()) << manifest_.error;
        ASSERT_TRUE(std::filesystem::exists(assetDir() + "/.pack_files"))
            << "no pack at " << assetDir() << ": build the mb_assets target";
    }

    pack::Manifest manifest_;
};

// A fresh folder below /tmp, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        char tmpl[] = "/tmp/mb_pack_XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        if (made) path_ = made;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace pack_test
