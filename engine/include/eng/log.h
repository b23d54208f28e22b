// The engine's log output: plain printf-style lines to standard error.
// Tests can install a sink to capture what the game logs.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

#if defined(__GNUC__)
#define ENG_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define ENG_PRINTF(fmt, args)
#endif

void log(const char* format, ...) ENG_PRINTF(1, 2);

// Formats like snprintf into a std::string.
std::string format(const char* format, ...) ENG_PRINTF(1, 2);

// Receives every line (without its newline). Replaces standard error while set;
// an empty function restores it. Returns the previous sink.
using LogSink = std::function<void(const std::string&)>;
LogSink setLogSink(LogSink sink);

// Logs a line only the first time its key is seen (missing frames, files).
void logOnce(const std::string& key, const char* format, ...) ENG_PRINTF(2, 3);
void resetLogOnce();

// For tests: collects every line logged while it lives, in place of the
// current sink, and puts that sink back when it goes.
class LogCapture {
public:
    LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture();

    const std::vector<std::string>& lines() const { return lines_; }
    // Lines that contain text.
    size_t count(const std::string& text) const;
    bool contains(const std::string& text) const { return count(text) > 0; }
    // Every line, each ending in a newline (for failure messages).
    std::string joined() const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    LogSink previous_;
};

}  // namespace eng
