#include "app/java_bridge.h"

#include <jni.h>

#include <cstring>
#include <utility>

#include "eng/jni_support.h"

namespace bridge {

namespace {

Sink& currentSink() {
    static Sink sink;
    return sink;
}

void sendToJava(const JavaCall& call) {
    eng::jni::StaticMethod method(call.className, call.method, call.signature);
    if (!method) return;  // an older or stripped Java side: skip silently
    JNIEnv* env = method.env();

    constexpr size_t kMaxArgs = 5;
    jvalue values[kMaxArgs] = {};
    const size_t count = call.args.size() < kMaxArgs ? call.args.size() : kMaxArgs;
    bool made = true;
    for (size_t i = 0; i < count && made; ++i) {
        const char* text = call.args[i];
        if (!text) continue;  // a null text goes over as a null string
        values[i].l = eng::jni::newString(env, std::string_view(text, std::strlen(text)));
        made = values[i].l != nullptr;
    }
    if (made) {
        env->CallStaticVoidMethodA(method.cls(), method.id(), values);
        method.clearException();
    }
    for (size_t i = 0; i < count; ++i)
        if (values[i].l) env->DeleteLocalRef(values[i].l);
}

}  // namespace

Sink setSink(Sink sink) {
    std::swap(currentSink(), sink);
    return sink;
}

void send(const JavaCall& call) {
    if (currentSink()) {
        currentSink()(call);
        return;
    }
    sendToJava(call);
}

}  // namespace bridge
