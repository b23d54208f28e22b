/*
 * Checks argument strings and walks through them one option at a time. next() steps to an option
 * and value() steps on to the word after it, so the following next() lands past both. Faults go
 * through fail(), after which next() returns false.
 */
#include "platform/cli.h"

#include <cerrno>
#include <cstdlib>

namespace mb {

bool parseWholeNumber(const std::string& s, long min, long max, int& out) {
    // strtol would read an empty string as 0 and accept a leading space or plus.
    if (s.empty() || s[0] == ' ' || s[0] == '+') return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success.
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || errno || v < min || v > max) return false;
    out = int(v);
    return true;
}

bool parseWindowSize(const std::string& s, int& width, int& height) {
    const size_t x = s.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!parseWholeNumber(s.substr(0, x), 16, 8192, w) || !parseWholeNumber(s.substr(x + 1), 16, 8192, h))
        return false;
    width = w;
    height = h;
    return true;
}

bool ArgReader::next() {
    if (failed_) return false;
    if (started_) ++at_;
    started_ = true;
    return at_ < args_.size();
}

bool ArgReader::fail(const std::string& message) {
    error_ = message;
    failed_ = true;
    return false;
}

bool ArgReader::value(std::string& out) {
    if (at_ + 1 >= args_.size()) return fail(args_[at_] + " needs a value");
    out = args_[++at_];
    return true;
}

bool ArgReader::count(long max, int& out) {
    // Copied before value() moves at_, so the message names the option and not its value.
    const std::string name = args_[at_];
    std::string v;
    if (!value(v)) return false;
    if (!parseWholeNumber(v, 1, max, out)) return fail(name + " wants a whole number from 1 on, got '" + v + "'");
    return true;
}

bool ArgReader::hostOption(HostOptions& o) {
    if (is("--help") || is("-h")) {
        o.help = true;
    } else if (is("--size")) {
        std::string v;
        if (value(v) && !parseWindowSize(v, o.width, o.height))
            fail("--size wants WxH from 16x16 to 8192x8192, got '" + v + "'");
    } else if (is("--assets")) {
        value(o.assetDir);
    } else if (is("--settings")) {
        value(o.settingsFile);
    } else {
        return false;
    }
    // True even when the option's value was faulty; that shows in ok() and ends the walk.
    return true;
}

}  // namespace mb
