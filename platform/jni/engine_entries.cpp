// The engine's entries that the Java activity calls: where the settings
// live, the renderer's start and frame, touches, the back key, pause and
// resume.
#include "platform/jni/entries.h"

#include <string>

#include "eng/jni_support.h"
#include "eng/log.h"
#include "eng/settings.h"

namespace entries {

void setWritablePath(JNIEnv* env, jclass, jstring path) {
    if (!path) return;
    const std::string file = eng::jni::toUtf8(env, path) + "/settings.db";
    if (!eng::Settings::shared().open(file)) eng::log("settings: %s not usable, kept in memory", file.c_str());
}

}  // namespace entries
