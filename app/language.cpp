/*
 * Resolves a language code to one of three shared constants and builds picture names from its
 * word: "Play" with "ENG" gives "Play_English.png".
 */
#include "app/language.h"

#include "eng/settings.h"

// Returns the constants themselves, never copies, because inLanguage() compares addresses.
const Language& languageOf(const std::string& code) {
    if (code == kGerman.code) return kGerman;
    if (code == kEnglish.code) return kEnglish;
    return kFrench;
}

const Language& currentLanguage() { return languageOf(eng::Settings::shared().getString("Language", "")); }

std::string localizedFrame(const std::string& base, const std::string& code) {
    return base + "_" + languageOf(code).word + ".png";
}

std::string localizedFrame(const std::string& base) { return localizedFrame(base, currentLanguage().code); }
