// Refusals that only a programming error can reach: an action with no
// target, one action object run a second time, a node added to a second
// parent or below itself, the last scene popped, a transition into the
// scene that already runs. Every build logs the refusal's line and goes on;
// a build with debug checks (the sanitizer build, Debug builds) also stops
// there, so the fault shows where it is made. A test that provokes one on
// purpose holds a ProgrammingErrorsLogOnly to keep the log line alone.
#pragma once

namespace eng {

// Logs `line`; with debug checks on, and no ProgrammingErrorsLogOnly alive,
// also writes it with its place to standard error and aborts.
void programmingError(const char* line, const char* file, int lineNumber);

// Whether this build stops on a programming error.
bool debugChecksOn();

// While one lives, programming errors are logged only.
class ProgrammingErrorsLogOnly {
public:
    ProgrammingErrorsLogOnly();
    ProgrammingErrorsLogOnly(const ProgrammingErrorsLogOnly&) = delete;
    ProgrammingErrorsLogOnly& operator=(const ProgrammingErrorsLogOnly&) = delete;
    ~ProgrammingErrorsLogOnly();
};

}  // namespace eng

// The debug assertion at a refusal: `line` is the log line every build keeps.
#define MB_DEBUG_FAIL(line) ::eng::programmingError((line), __FILE__, __LINE__)
