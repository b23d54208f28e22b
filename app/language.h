// The game's three languages as the setting "Language" holds them, and the
// word that localized picture names end in ("Play_German.png"): "GER"
// German, "ENG" English, anything else (missing, "FRA", unknown) French.
#pragma once

#include <string>

struct Language {
    const char* code;  // "GER", "ENG", "FRA"
    const char* word;  // "German", "English", "French"
};

inline constexpr Language kGerman{"GER", "German"};
inline constexpr Language kEnglish{"ENG", "English"};
inline constexpr Language kFrench{"FRA", "French"};

const Language& languageOf(const std::string& code);
// The language of the setting "Language" (default empty, so French).
const Language& currentLanguage();

// Of three values, the one for `language`.
template <class T>
T inLanguage(const Language& language, const T& german, const T& english, const T& french) {
    if (&language == &kGerman) return german;
    if (&language == &kEnglish) return english;
    return french;
}

// "<base>_<word>.png" in the language of `code`, or of the setting.
std::string localizedFrame(const std::string& base, const std::string& code);
std::string localizedFrame(const std::string& base);
