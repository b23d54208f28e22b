/*
 * Formats printf-style messages and passes each line to a replaceable sink, or to stderr when none
 * is set. The sink and the keys already seen by logOnce are process-wide state, and LogCapture
 * borrows the sink for its lifetime.
 */
#include "eng/log.h"

#include <cstdarg>
#include <cstdio>
#include <unordered_set>

namespace eng {
namespace {

LogSink& sink() {
    static LogSink s;
    return s;
}

std::unordered_set<std::string>& seenKeys() {
    static std::unordered_set<std::string> keys;
    return keys;
}

std::string vformat(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures, and it uses up its argument list, hence the copy. For "abc" n
    // is 3; the buffer takes 4 for the terminator and is then cut back to 3.
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

void emit(const std::string& line) {
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string line = vformat(fmt, args);
    va_end(args);
    emit(line);
}

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string out = vformat(fmt, args);
    va_end(args);
    return out;
}

LogSink setLogSink(LogSink s) {
    LogSink previous = std::move(sink());
    sink() = std::move(s);
    return previous;
}

void logOnce(const std::string& key, const char* fmt, ...) {
    // The key alone decides, so a later message with the same key but other text is dropped.
    if (!seenKeys().insert(key).second) return;
    va_list args;
    va_start(args, fmt);
    const std::string line = vformat(fmt, args);
    va_end(args);
    emit(line);
}

void resetLogOnce() { seenKeys().clear(); }

LogCapture::LogCapture() {
    // The sink points at this object, so nested captures must end in reverse order of creation.
    previous_ = setLogSink([this](const std::string& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    setLogSink(std::move(previous_));
}

size_t LogCapture::count(const std::string& text) const {
    size_t n = 0;
    for (const std::string& line : lines_) {
        if (line.find(text) != std::string::npos) ++n;
    }
    return n;
}

std::string LogCapture::joined() const {
    std::string out;
    for (const std::string& line : lines_) out += line + "\n";
    return out;
}

}  // namespace eng
