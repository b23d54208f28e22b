// Timed input for the headless runner: one event a line,
//
//   at TICK down ID X Y     a finger touches (window pixels, origin bottom-left)
//   at TICK move ID X Y     it slides
//   at TICK up ID           it lifts
//   at TICK back            the back key
//   at TICK pause           the app goes to the background
//   at TICK resume          and comes back
//
// Ticks count from 1; events of tick T arrive just before tick T runs. '#'
// starts a comment; blank lines are allowed. Several lines may share a tick:
// they arrive in file order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mb {

struct InputEvent {
    enum class Kind { Down, Move, Up, Back, Pause, Resume };
    int tick = 0;
    Kind kind = Kind::Back;
    int id = 0;
    float x = 0.f, y = 0.f;
    int line = 0;  // in the script, for messages
};

const char* inputKindName(InputEvent::Kind kind);

// Parses a whole script into events sorted by tick (file order within a
// tick). On a bad line returns false with `error` like
// "input.txt:3: move of finger 2, which is not down".
bool parseInputScript(std::string_view text, const std::string& name, std::vector<InputEvent>& events,
                      std::string& error);
bool loadInputScript(const std::string& path, std::vector<InputEvent>& events, std::string& error);

}  // namespace mb
