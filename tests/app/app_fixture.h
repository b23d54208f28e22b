// Shared set-up of the shell tests: a settings store in a fresh folder and
// the bridge calls captured instead of sent to Java.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/java_bridge.h"
#include "eng/settings.h"

struct CapturedCall {
    std::string className, method, signature;
    std::vector<std::string> args;  // a null text shows as "<null>"
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "mb-app-XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
        storePath_ = (dir_ / "settings.db").string();
        ASSERT_TRUE(eng::Settings::shared().open(storePath_));
        bridge::setSink([this](const bridge::JavaCall& c) {
            CapturedCall call{c.className, c.method, c.signature, {}};
            for (const char* a : c.args) call.args.push_back(a ? a : "<null>");
            calls.push_back(call);
            if (onCall) onCall(call);
        });
    }
    void TearDown() override {
        bridge::setSink({});
        eng::Settings::shared().close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Closes the shared store and opens its file again: what a new run sees.
    void reopen() {
        eng::Settings::shared().close();
        ASSERT_TRUE(eng::Settings::shared().open(storePath_));
    }

    // Method and texts of each captured call, as "postAchievement 13".
    std::vector<std::string> callLines() const {
        std::vector<std::string> out;
        for (const CapturedCall& c : calls) {
            std::string line = c.method;
            for (const std::string& a : c.args) line += " " + a;
            out.push_back(line);
        }
        return out;
    }

    std::filesystem::path dir_;
    std::string storePath_;
    std::vector<CapturedCall> calls;
    std::function<void(const CapturedCall&)> onCall;
};
