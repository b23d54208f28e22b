#include "menu/language.h"

#include "eng/settings.h"

namespace menu {
namespace {

const Language kGerman{"GER", "German", "FlagButtonDeutsch.ogg"};
const Language kEnglish{"ENG", "English", "FlagButtonEnglish.ogg"};
const Language kFrench{"FRA", "French", "FlagButtonFrancais.ogg"};

struct CycleStep {
    const char* from;
    const Language& to;
};
// Every code not listed steps to English.
const CycleStep kCycle[] = {
    {"ENG", kGerman},
    {"GER", kFrench},
};

}  // namespace

const Language& languageOf(const std::string& code) {
    if (code == kGerman.code) return kGerman;
    if (code == kEnglish.code) return kEnglish;
    return kFrench;
}

const Language& currentLanguage() { return languageOf(eng::Settings::shared().getString("Language", "")); }

const Language& nextLanguage(const std::string& code) {
    for (const CycleStep& step : kCycle)
        if (code == step.from) return step.to;
    return kEnglish;
}

std::string localizedFrame(const char* base, const std::string& code) {
    return std::string(base) + "_" + languageOf(code).word + ".png";
}

std::string localizedFrame(const char* base) {
    return localizedFrame(base, eng::Settings::shared().getString("Language", ""));
}

}  // namespace menu
