// The language button's cycle through the game's three languages
// (app/language.h) and the sound of each flag.
#pragma once

#include <string>

#include "app/language.h"

namespace menu {

// The language the button picks after `code`: ENG -> GER -> FRA -> ENG;
// any other code goes to ENG.
const Language& nextLanguage(const std::string& code);

// Played when the language button picks `language`.
const char* flagSound(const Language& language);

}  // namespace menu
