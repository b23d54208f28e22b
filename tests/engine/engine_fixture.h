// Shared set-up of the engine tests: a fresh director with a running scene,
// stepped headlessly at 60 ticks a second.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/director.h"
#include "eng/headless.h"
#include "eng/log.h"
#include "eng/scene.h"

class EngineTest : public ::testing::Test {
public:
    void SetUp() override {
        eng::Director::reset();
        scene = eng::Scene::create();
        eng::Director::instance().runWithScene(scene.get());
    }
    void TearDown() override {
        eng::setLogSink({});
        eng::Director::reset();
    }
    // Captures the log lines from now on.
    void captureLog() {
        eng::setLogSink([this](const std::string& l) { logLines.push_back(l); });
    }

    eng::Ptr<eng::Scene> scene;
    eng::HeadlessDriver driver;
    std::vector<std::string> logLines;
};
