/*
 * Finds the language after a code in a small step table, and picks the sound for a language.
 */
#include "menu/language.h"

namespace menu {
namespace {

struct CycleStep {
    const Language& from;
    const Language& to;
};
// Every code not listed steps to English.
const CycleStep kCycle[] = {
    {kEnglish, kGerman},
    {kGerman, kFrench},
};

}  // namespace

const Language& nextLanguage(const std::string& code) {
    for (const CycleStep& step : kCycle)
        if (code == step.from.code) return step.to;
    // French has no step of its own, so the cycle closes here.
    return kEnglish;
}

const char* flagSound(const Language& language) {
    // Argument order is German, English, French, not the cycle's.
    return inLanguage<const char*>(language, "FlagButtonDeutsch.ogg", "FlagButtonEnglish.ogg", "FlagButtonFrancais.ogg");
}

}  // namespace menu
