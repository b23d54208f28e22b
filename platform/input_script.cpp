/*
 * Turns script text into a checked event list in two passes. The first goes line by line, cuts
 * comments, splits the rest into words and fills one event from each line that has any; the second
 * walks the sorted events and tracks which fingers are down. loadInputScript puts the file checks
 * in front and hands its bytes to the same parser. Both entry points clear the caller's list first
 * and leave it empty on failure, with the reason in error.
 */
#include "platform/input_script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "eng/file_utils.h"
#include "platform/cli.h"

namespace mb {

namespace {

// A carriage return separates words like a blank does, so a script with CRLF line ends gives the
// same words as one with LF.
std::vector<std::string> splitWords(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        // After trailing blanks j equals i at the end of the line, so no empty word is added and a
        // blank line gives an empty list.
        if (j > i) words.emplace_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

// The whole word must be a number: "12px" stops strtod at the 'p' and fails. out changes only on
// success.
bool toCoord(const std::string& s, float& out) {
    if (s.empty()) return false;
    // strtod sets errno for a value out of range but does not reset it, so a stale error would
    // make a good number fail.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // strtod also accepts "nan" and "inf", which isfinite turns away.
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || std::fabs(v) > 1e7) return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace

const char* inputKindName(InputEvent::Kind kind) {
    switch (kind) {
        case InputEvent::Kind::Down: return "down";
        case InputEvent::Kind::Move: return "move";
        case InputEvent::Kind::Up: return "up";
        case InputEvent::Kind::Back: return "back";
        case InputEvent::Kind::Pause: return "pause";
        case InputEvent::Kind::Resume: return "resume";
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // when a new kind is not handled above.
    return "?";
}

bool parseInputScript(std::string_view text, const std::string& name, std::vector<InputEvent>& events,
                      std::string& error) {
    events.clear();
    int lineNo = 0;
    // The second pass calls this while it walks the very list that is cleared here, so line comes
    // by value and callers return at once.
    auto fail = [&](int line, const std::string& why) {
        error = name + ":" + std::to_string(line) + ": " + why;
        events.clear();
        return false;
    };
    size_t pos = 0;
    bool lastLine = false;
    // Text after the last newline is a line too, so a missing final newline loses nothing. Empty
    // text runs the loop once and gives no events.
    while (!lastLine) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
            lastLine = true;
        }
        std::string_view line = text.substr(pos, end - pos);
        // On the last line this is one past the size, where substr would throw; lastLine ends the
        // loop before pos is used again.
        pos = end + 1;
        ++lineNo;
        const size_t hash = line.find('#');
        // Cut before the split, so a comment may follow an event: "at 5 back # leave" still has
        // three words.
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string> w = splitWords(line);
        if (w.empty()) continue;
        if (w[0] != "at") return fail(lineNo, "expected 'at TICK EVENT', got '" + w[0] + "'");
        if (w.size() < 3) return fail(lineNo, "expected 'at TICK EVENT', the line ends early");
        InputEvent ev;
        ev.line = lineNo;
        if (!parseWholeNumber(w[1], 1, 100000000, ev.tick))
            return fail(lineNo, "tick '" + w[1] + "' is not a whole number from 1 on");
        const std::string& what = w[2];
        // The word count of the whole line, with "at" and the tick included.
        size_t want = 0;
        if (what == "down" || what == "move") {
            ev.kind = what == "down" ? InputEvent::Kind::Down : InputEvent::Kind::Move;
            want = 6;
        } else if (what == "up") {
            ev.kind = InputEvent::Kind::Up;
            want = 4;
        } else if (what == "back" || what == "pause" || what == "resume") {
            ev.kind = what == "back" ? InputEvent::Kind::Back
                      : what == "pause" ? InputEvent::Kind::Pause
                                        : InputEvent::Kind::Resume;
            want = 3;
        } else {
            return fail(lineNo, "unknown event '" + what + "' (down, move, up, back, pause or resume)");
        }
        // Extra words fail as well as missing ones. Past this check w[3] exists when want is 4,
        // and w[3] to w[5] when it is 6.
        if (w.size() != want) {
            const std::string form = want == 6 ? " ID X Y" : want == 4 ? " ID" : "";
            return fail(lineNo, "'" + what + "' takes 'at TICK " + what + form + "', got " +
                                    std::to_string(w.size()) + " words");
        }
        if (want >= 4 && !parseWholeNumber(w[3], 0, 1000000, ev.id))
            return fail(lineNo, "finger id '" + w[3] + "' is not a whole number from 0 on");
        if (want == 6) {
            if (!toCoord(w[4], ev.x)) return fail(lineNo, "x '" + w[4] + "' is not a number");
            if (!toCoord(w[5], ev.y)) return fail(lineNo, "y '" + w[5] + "' is not a number");
        }
        events.push_back(ev);
    }
    // Lines may stand in any tick order, so the finger check has to follow the sort: an up at tick
    // 9 written above its down at tick 5 passes.
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.tick < b.tick; });
    // Fingers must be down before they move or lift, and lift before they
    // touch again: otherwise the game would see touches no screen can make.
    std::map<int, bool> down;
    for (const InputEvent& ev : events) {
        // A finger not seen before is added as false, that is, not down. Back, pause and resume
        // keep id 0 and only read that entry.
        const bool isDown = down[ev.id];
        const std::string finger = "finger " + std::to_string(ev.id);
        switch (ev.kind) {
            case InputEvent::Kind::Down:
                if (isDown) return fail(ev.line, "down of " + finger + ", which is already down");
                down[ev.id] = true;
                break;
            case InputEvent::Kind::Move:
                if (!isDown) return fail(ev.line, "move of " + finger + ", which is not down");
                break;
            case InputEvent::Kind::Up:
                if (!isDown) return fail(ev.line, "up of " + finger + ", which is not down");
                down[ev.id] = false;
                break;
            default:
                break;
        }
    }
    // A finger may still be down when the script ends; no closing up is required.
    return true;
}

bool loadInputScript(const std::string& path, std::vector<InputEvent>& events, std::string& error) {
    events.clear();
    std::error_code ec;
    // With an error code this does not throw; a path that cannot be looked up gives a status for
    // which exists() is false.
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        error = path + ": cannot open the input script";
        return false;
    }
    // A folder opens like a file here and reads as nothing: an empty script.
    if (std::filesystem::is_directory(status)) {
        error = path + ": is a folder, not an input script";
        return false;
    }
    const eng::LoadResult<eng::Bytes> file = eng::FileUtils::readPath(path);
    if (!file) {
        error = path + ": cannot read the input script (" + file.error() + ")";
        return false;
    }
    const eng::Bytes& bytes = file.value();
    // Only a view of the bytes, which file keeps alive until the parser returns. The events hold
    // no text, so they do not depend on it later.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return parseInputScript(text, path, events, error);
}

}  // namespace mb
