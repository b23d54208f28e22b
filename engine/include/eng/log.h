// The engine's log output: plain printf-style lines to standard error.
// Tests can install a sink to capture what the game logs.
#pragma once

#include <functional>
#include <string>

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

}  // namespace eng
