// Refusals only a programming error reaches stop a build with debug checks
// where they happen; held log-only, they keep their log line.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "eng/action_manager.h"
#include "eng/actions.h"
#include "eng/debug_check.h"
#include "eng/director.h"
#include "eng/log.h"
#include "eng/node.h"

namespace {

using namespace eng;

// The text serves twice: as the exact log line, and as part of a regular expression in the death
// test. Characters special to a regular expression would break the second use.
struct Misuse {
    const char* line;
    std::function<void()> make;
};

const std::vector<Misuse>& misuses() {
    static const std::vector<Misuse> list = {
        {"addChild: the child already has a parent; refused",
         [] {
             // The Ptr locals keep all three nodes alive across the refused call.
             Ptr<Node> child = Node::create();
             Ptr<Node> first = Node::create(), second = Node::create();
             first->addChild(child);
             second->addChild(child);
         }},
        {"runAction: an action needs a target; refused",
         [] { Director::instance().actionManager().addAction(MoveBy::create(1.f, Vec2(1, 0)), nullptr); }},
    };
    return list;
}

TEST(DebugCheck, AProgrammingErrorStopsACheckedBuild) {
    if (!debugChecksOn()) GTEST_SKIP() << "this build has no debug checks";
    // This style runs the test binary afresh for each death check instead of only forking, which
    // is more reliable when threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each misuse runs in a child process, so this process carries on with the next.
    for (const Misuse& m : misuses()) EXPECT_DEATH(m.make(), std::string("programming error at .*") + m.line);
}

TEST(DebugCheck, HeldLogOnlyAProgrammingErrorIsLoggedAndRefused) {
    for (const Misuse& m : misuses()) {
        LogCapture log;
        {
            ProgrammingErrorsLogOnly provoked;
            m.make();
        }
        EXPECT_EQ(log.lines(), std::vector<std::string>{m.line});
    }
    // The second misuse went through the shared director, so it is reset for later tests.
    Director::reset();
}

}  // namespace
