// Native methods of the app's class "co/qzt/tarnVale/Mossburrow2": the
// device language (the answer to the language request) and the app's
// version code. Both store without a flush; the next writer's flush takes
// them to disk.
#include <jni.h>

#include "eng/jni_support.h"
#include "eng/settings.h"

namespace {

void storeText(JNIEnv* env, jstring text, const char* key) {
    if (!text) return;  // nothing to store
    eng::Settings::shared().setString(key, eng::jni::toUtf8(env, text));
}

}  // namespace

extern "C" JNIEXPORT void JNICALL Java_co_qzt_tarnVale_Mossburrow2_nativeSetLanguage(JNIEnv* env, jobject,
                                                                                     jstring language) {
    storeText(env, language, "Language");
}

extern "C" JNIEXPORT void JNICALL Java_co_qzt_tarnVale_Mossburrow2_nativeSetVersionCode(JNIEnv* env, jobject,
                                                                                        jstring versionCode) {
    storeText(env, versionCode, "getCurrentVersion");
}
