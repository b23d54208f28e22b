// The game's three languages as the setting "Language" holds them, the word
// that localized picture names end in, and the language button's cycle.
#pragma once

#include <string>

namespace menu {

struct Language {
    const char* code;       // "GER", "ENG", "FRA"
    const char* word;       // in picture names: "Play_German.png"
    const char* flagSound;  // played when the language button picks it
};

// The language of a code: "GER" German, "ENG" English, anything else
// (missing, "FRA", unknown) French.
const Language& languageOf(const std::string& code);
// The language of the setting "Language" (default empty, so French).
const Language& currentLanguage();

// The language the button picks after `code`: ENG -> GER -> FRA -> ENG;
// any other code goes to ENG.
const Language& nextLanguage(const std::string& code);

// "<base>_<word>.png" in the language of `code`, or of the setting.
std::string localizedFrame(const char* base, const std::string& code);
std::string localizedFrame(const char* base);

}  // namespace menu
