// The prompt that asks for a rating in the store: the title menu shows it
// after an update, the won screen after certain levels. Its words are the
// same everywhere; the title is the caller's.
#pragma once

#include "app/language.h"

// The two-button message box (dialog "3") in `language`, under `title`.
void askForRating(const Language& language, const char* title);
