/*
 * Chooses one set of words for the language and hands it, with the caller's title, to the message
 * box of the bridge.
 */
#include "app/rating_prompt.h"

#include "app/bridge.h"

namespace {

// The sets below fill these fields by position, so two swapped strings would still compile and put
// the wrong words on a button.
struct RatingWords {
    const char* message;
    const char* later;
    const char* rate;
};
const RatingWords kGermanWords{"Wenn dir Mossburrow 2 gefaellt, bewerte es Bitte mit 5-Sternen!", "spaeter",
                               "bewerten :)"};
const RatingWords kEnglishWords{"If you like playing Mossburrow 2, please rate it with 5 stars!", "later",
                                "rate it :)"};
const RatingWords kFrenchWords{"Si vous aimez jouer à Mossburrow 2, décernez-lui 5 étoiles!", "Plus tard",
                               "Évaluer :)"};

constexpr const char* kRatingDialog = "3";

}  // namespace

void askForRating(const Language& language, const char* title) {
    const RatingWords words = inLanguage(language, kGermanWords, kEnglishWords, kFrenchWords);
    showMessageBoxJNINew(words.message, title, words.later, words.rate, kRatingDialog);
}
