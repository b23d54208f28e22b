/*
 * Pins down the text format for scripted finger and key input. Text goes in through
 * parseInputScript, or from disk through loadInputScript, and comes out either as a vector of
 * events ordered by tick or as a single error string. Messages begin with the name or path the
 * caller passed and, for a fault within the text, the line number. The tests compare whole
 * messages, so new wording in the parser has to be matched here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/input_script.h"

using mb::InputEvent;
using Kind = mb::InputEvent::Kind;

namespace {

TEST(InputScript, ParsesEveryEventWithCommentsAndBlankLines) {
    // The text mixes CRLF and LF line ends, an indented line, a comment after an event and a last
    // line with no newline; none of these may change what is parsed.
    const char* text =
        "# a jump and a slide\n"
        "\n"
        "at 5 down 1 700 100\r\n"
        "at 3 down 0 10.5 20   # steering finger\n"
        "at 5 move 1 710 -2.5\n"
        "at 9 up 1\n"
        "   at 9 back\n"
        "at 12 pause\n"
        "at 13 resume";
    std::vector<InputEvent> ev;
    std::string err;
    ASSERT_TRUE(mb::parseInputScript(text, "s.txt", ev, err)) << err;
    ASSERT_EQ(ev.size(), 7u);
    // Sorted by tick, file order within a tick.
    EXPECT_EQ(ev[0].tick, 3);
    EXPECT_EQ(ev[0].kind, Kind::Down);
    EXPECT_FLOAT_EQ(ev[0].x, 10.5f);
    EXPECT_EQ(ev[0].line, 4);
    EXPECT_EQ(ev[1].kind, Kind::Down);
    EXPECT_EQ(ev[1].id, 1);
    // Tick 5 has both a down and a move of finger 1. The sort must keep their file order, or the
    // move would come before its down.
    EXPECT_EQ(ev[2].kind, Kind::Move);
    EXPECT_FLOAT_EQ(ev[2].y, -2.5f);
    EXPECT_EQ(ev[3].kind, Kind::Up);
    EXPECT_EQ(ev[4].kind, Kind::Back);
    EXPECT_EQ(ev[5].kind, Kind::Pause);
    EXPECT_EQ(ev[6].kind, Kind::Resume);
    EXPECT_EQ(ev[6].tick, 13);

    // ev still holds the seven events here, so an empty result shows that a parse replaces the
    // vector's contents instead of appending. An empty script is valid.
    ASSERT_TRUE(mb::parseInputScript("", "e.txt", ev, err));
    EXPECT_TRUE(ev.empty());
}

TEST(InputScript, BadLinesNameTheLineAndTheFault) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text has one fault. The word counts include 'at', so "at 2 down 1 5" is 5 words.
    // 99999999999 does not fit in 32 bits and has to be refused, not wrapped to some other tick.
    const Case cases[] = {
        {"at 1 back\nwhen 2 back", "s.txt:2: expected 'at TICK EVENT', got 'when'"},
        {"at 4", "s.txt:1: expected 'at TICK EVENT', the line ends early"},
        {"at x back", "s.txt:1: tick 'x' is not a whole number from 1 on"},
        {"at 0 back", "s.txt:1: tick '0' is not a whole number from 1 on"},
        {"at -3 back", "s.txt:1: tick '-3' is not a whole number from 1 on"},
        {"at 99999999999 back", "s.txt:1: tick '99999999999' is not a whole number from 1 on"},
        {"at 2 jump", "s.txt:1: unknown event 'jump' (down, move, up, back, pause or resume)"},
        {"at 2 down 1 5", "s.txt:1: 'down' takes 'at TICK down ID X Y', got 5 words"},
        {"at 2 up 1 5 5", "s.txt:1: 'up' takes 'at TICK up ID', got 6 words"},
        {"at 2 back now", "s.txt:1: 'back' takes 'at TICK back', got 4 words"},
        {"at 2 down one 5 5", "s.txt:1: finger id 'one' is not a whole number from 0 on"},
        {"at 2 down 1 5px 5", "s.txt:1: x '5px' is not a number"},
        {"at 2 down 1 5 nan", "s.txt:1: y 'nan' is not a number"},
        {"\n\nat 2 move 1 5 5", "s.txt:3: move of finger 1, which is not down"},
        {"at 2 down 1 5 5\nat 3 down 1 6 6", "s.txt:2: down of finger 1, which is already down"},
        {"at 2 up 4", "s.txt:1: up of finger 4, which is not down"},
        // Order is by tick, not by line: this up comes before its down.
        {"at 5 down 1 1 1\nat 4 up 1", "s.txt:2: up of finger 1, which is not down"},
    };
    for (const Case& c : cases) {
        std::vector<InputEvent> ev;
        std::string err;
        EXPECT_FALSE(mb::parseInputScript(c.text, "s.txt", ev, err)) << c.text;
        EXPECT_EQ(err, c.error) << c.text;
        EXPECT_TRUE(ev.empty());
    }
}

TEST(InputScript, LoadsFromAFileAndReportsAMissingOne) {
    const std::string path = ::testing::TempDir() + "input_script_test.txt";
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the load opens it.
        std::ofstream(path) << "at 1 down 0 1 2\nat 2 up 0\n";
    }
    std::vector<InputEvent> ev;
    std::string err;
    ASSERT_TRUE(mb::loadInputScript(path, ev, err)) << err;
    EXPECT_EQ(ev.size(), 2u);
    EXPECT_FALSE(mb::loadInputScript(path + ".missing", ev, err));
    EXPECT_EQ(err, path + ".missing: cannot open the input script");
    // A folder opens, but is no script.
    const std::string folder = ::testing::TempDir() + "input_script_folder";
    std::filesystem::create_directories(folder);
    EXPECT_FALSE(mb::loadInputScript(folder, ev, err));
    EXPECT_EQ(err, folder + ": is a folder, not an input script");
    // The first load left two events in ev, so this also shows that a failed load empties the
    // caller's vector.
    EXPECT_TRUE(ev.empty());
}

}  // namespace
