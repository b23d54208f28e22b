// The headless runner's input-script parser on arbitrary bytes. An accepted
// script gives events sorted by tick with their lines, numbers in range and
// every finger down before it moves or lifts; a refused one gives no events
// and a message that names the script and a line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<mb::InputEvent> events;
    std::string error;
    if (!mb::parseInputScript(text, "fuzz.txt", events, error)) {
        if (!events.empty() || error.rfind("fuzz.txt:", 0) != 0) __builtin_trap();
        return 0;
    }
    size_t lines = 1;
    for (char c : text) lines += c == '\n';
    std::map<int, bool> down;
    int lastTick = 1;
    for (const mb::InputEvent& e : events) {
        if (e.tick < lastTick || e.line < 1 || size_t(e.line) > lines || e.id < 0) __builtin_trap();
        if (!std::isfinite(e.x) || !std::isfinite(e.y) || std::fabs(e.x) > 1e7f || std::fabs(e.y) > 1e7f)
            __builtin_trap();
        lastTick = e.tick;
        switch (e.kind) {
            case mb::InputEvent::Kind::Down:
                if (down[e.id]) __builtin_trap();
                down[e.id] = true;
                break;
            case mb::InputEvent::Kind::Move:
                if (!down[e.id]) __builtin_trap();
                break;
            case mb::InputEvent::Kind::Up:
                if (!down[e.id]) __builtin_trap();
                down[e.id] = false;
                break;
            default:
                break;
        }
    }
    return 0;
}
