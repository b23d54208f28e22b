// Small command-line helpers shared by the hosts.
#pragma once

#include <string>
#include <vector>

namespace mb {

// A whole decimal number in [min, max], nothing else on the string.
bool parseWholeNumber(const std::string& s, long min, long max, int& out);
// "WxH" with both sides from 16 to 8192.
bool parseWindowSize(const std::string& s, int& width, int& height);

// What both hosts take on their command lines.
struct HostOptions {
    int width = 960;
    int height = 640;
    std::string assetDir;
    std::string settingsFile;
    bool help = false;
};

// Reads a command line one option at a time. Every reading call that finds a
// fault sets the error and ends the walk.
class ArgReader {
public:
    ArgReader(const std::vector<std::string>& args, std::string& error) : args_(args), error_(error) {}

    // Moves to the next option; false at the end or after a fault.
    bool next();
    bool ok() const { return !failed_; }
    bool is(const char* name) const { return args_[at_] == name; }

    // The options both hosts share: --help (-h), --size WxH, --assets DIR,
    // --settings FILE. True when the current option is one of them.
    bool hostOption(HostOptions& options);
    // The value that follows the option.
    bool value(std::string& out);
    // The value as a whole number from 1 to `max`.
    bool count(long max, int& out);
    // Ends the walk with `message`, or with "unknown option" for the current one.
    bool fail(const std::string& message);
    bool unknown() { return fail("unknown option '" + args_[at_] + "'"); }

private:
    const std::vector<std::string>& args_;
    std::string& error_;
    size_t at_ = 0;
    bool started_ = false;
    bool failed_ = false;
};

}  // namespace mb
