/*
 * Logs a programming error and, where debug checks are compiled in and no ProgrammingErrorsLogOnly
 * object is alive, also prints it with its place to stderr and aborts.
 */
#include "eng/debug_check.h"

#include <cstdio>
#include <cstdlib>

#include "eng/log.h"

namespace eng {
namespace {
// A count rather than a flag, so that holders can nest.
int g_logOnlyHolders = 0;
}

bool debugChecksOn() {
#ifdef MB_DEBUG_CHECKS
    return true;
#else
    return false;
#endif
}

void programmingError(const char* line, const char* file, int lineNumber) {
    log("%s", line);
    if (!debugChecksOn() || g_logOnlyHolders > 0) return;
    std::fprintf(stderr, "programming error at %s:%d: %s\n", file, lineNumber, line);
    std::fflush(stderr);
    std::abort();
}

ProgrammingErrorsLogOnly::ProgrammingErrorsLogOnly() { ++g_logOnlyHolders; }

ProgrammingErrorsLogOnly::~ProgrammingErrorsLogOnly() { --g_logOnlyHolders; }

}  // namespace eng
