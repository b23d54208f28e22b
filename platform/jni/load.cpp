// The library's load entry: keeps the Java VM and binds the engine's native
// methods to the engine's activity class, whose name lives in one place
// (eng/jni_support.h).
#include <jni.h>

#include "eng/jni_support.h"
#include "eng/log.h"
#include "platform/jni/entries.h"

namespace {

#define ENTRY(name, signature, function) \
    { const_cast<char*>(name), const_cast<char*>(signature), reinterpret_cast<void*>(&entries::function) }

const JNINativeMethod kEngineActivityNatives[] = {
    ENTRY("nativeSetWritablePath", "(Ljava/lang/String;)V", setWritablePath),
    ENTRY("nativeInit", "(II)V", rendererInit),
    ENTRY("nativeRender", "()V", render),
    ENTRY("nativeTouchesBegin", "(IFF)V", touchesBegin),
    ENTRY("nativeTouchesEnd", "(IFF)V", touchesEnd),
    ENTRY("nativeTouchesMove", "([I[F[F)V", touchesMove),
    ENTRY("nativeTouchesCancel", "([I[F[F)V", touchesCancel),
    ENTRY("nativeKeyDown", "(I)Z", keyDown),
    ENTRY("nativeOnPause", "()V", onPause),
    ENTRY("nativeOnResume", "()V", onResume),
    ENTRY("nativeLowGraphics", "()V", lowGraphics),
    ENTRY("nativeNormalGraphics", "()V", normalGraphics),
    ENTRY("nativeHighGraphics", "()V", highGraphics),
    ENTRY("nativeExtraHighGraphics", "()V", extraHighGraphics),
};

#undef ENTRY

// A Java side without the class or one of the methods loses only those
// entries; each is bound on its own so one missing method costs no other.
void bindEngineActivity(JNIEnv* env) {
    jclass cls = env->FindClass(eng::jni::kEngineActivityClass);
    if (!cls) {
        env->ExceptionClear();
        eng::log("jni: no class %s; its native entries stay unbound", eng::jni::kEngineActivityClass);
        return;
    }
    for (const JNINativeMethod& m : kEngineActivityNatives) {
        if (env->RegisterNatives(cls, &m, 1) != JNI_OK) {
            env->ExceptionClear();
            eng::log("jni: %s.%s%s not bound", eng::jni::kEngineActivityClass, m.name, m.signature);
        }
    }
    env->DeleteLocalRef(cls);
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    eng::jni::setJavaVM(vm);
    if (JNIEnv* env = eng::jni::env()) bindEngineActivity(env);
    return JNI_VERSION_1_4;
}
