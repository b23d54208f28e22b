// Shared set-up of the map-side tests: a window, the generated pack as asset
// root, the recording audio backend, the bridge calls captured and the log
// read.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/java_bridge.h"
#include "eng/audio_player.h"
#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/frame_cache.h"
#include "eng/headless.h"
#include "eng/log.h"
#include "eng/settings.h"
#include "eng/texture_cache.h"
#include "eng/touch_dispatcher.h"

class MapTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        audio = &eng::AudioPlayer::shared().useRecordingBackend();
        bridge::setSink([this](const bridge::JavaCall& c) {
            javaCalls.push_back(std::string(c.method) + (c.args.empty() || !c.args[0] ? "" : std::string(" ") + c.args[0]));
        });
        eng::FrameCache::shared().removeAllSpriteFrames();
        eng::TextureCache::shared().removeAllTextures();
        eng::resetLogOnce();
        eng::FileUtils::shared().setAssetRoot(MB_ASSET_DIR);
        window(480, 320);
    }

    void TearDown() override {
        eng::Director::reset();
        bridge::setSink({});
        eng::Settings::shared().close();
        eng::FrameCache::shared().removeAllSpriteFrames();
        eng::TextureCache::shared().removeAllTextures();
        eng::FileUtils::shared().setAssetRoot(".");
        eng::FileUtils::shared().setSizeFolder("");
    }

    // The window, with the picture set the title menu picks for it.
    static void window(float w, float h) {
        eng::Director::instance().setWinSize(eng::Size(w, h));
        eng::FileUtils::shared().setSizeFolder(w > 854.f ? "54" : "27");
    }

    static void touch(eng::Vec2 at, bool lift = true) {
        eng::TouchDispatcher& td = eng::Director::instance().touchDispatcher();
        td.touchesBegan({{1, at}});
        if (lift) td.touchesEnded({{1, at}});
    }

    std::vector<std::string> played() const {
        std::vector<std::string> out;
        for (const eng::AudioEvent& e : audio->events(eng::AudioEvent::Kind::PlayEffect)) out.push_back(e.file);
        return out;
    }

    eng::RecordingAudioBackend* audio = nullptr;
    std::vector<std::string> javaCalls;
    eng::HeadlessDriver driver;
};
