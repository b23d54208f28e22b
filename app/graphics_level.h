// The graphics level the Java side picks (1 low to 4 extra high), handed to
// the first live scene that takes it; with none live it is lost.
#pragma once

void handGraphicsLevel(int level);
