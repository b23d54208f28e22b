// Native methods of the engine's Java activity, bound by name in the load
// entry (see load.cpp).
#pragma once

#include <jni.h>

namespace entries {

void setWritablePath(JNIEnv* env, jclass, jstring path);

}  // namespace entries
