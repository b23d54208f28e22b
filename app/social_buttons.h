// The two social buttons of the title menu, the map's island and the won
// screen: each clicks, posts its achievement and opens its page.
#pragma once

// Achievement "6"; the Java side opens the first social page itself.
void pressFacebookButton();
// Achievement "7"; the second social page (app/links.h).
void pressTwitterButton();
