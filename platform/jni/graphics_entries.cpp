// The graphics level the Java side picks, handed to the live scene.
#include "app/graphics_level.h"
#include "platform/jni/entries.h"

namespace entries {

void lowGraphics(JNIEnv*, jclass) { handGraphicsLevel(1); }
void normalGraphics(JNIEnv*, jclass) { handGraphicsLevel(2); }
void highGraphics(JNIEnv*, jclass) { handGraphicsLevel(3); }
void extraHighGraphics(JNIEnv*, jclass) { handGraphicsLevel(4); }

}  // namespace entries
