#include "app/java_bridge.h"

#include <utility>

#include "eng/jni_support.h"

namespace bridge {

namespace {

Sink& currentSink() {
    static Sink sink;
    return sink;
}

void sendToJava(const JavaCall& call) {
    // A Java side without the class or method (older or stripped): no call,
    // nothing for the caller to handle.
    std::vector<eng::jni::Text> texts;
    texts.reserve(call.args.size());
    for (const char* text : call.args) texts.push_back(text ? eng::jni::Text(text) : std::nullopt);
    eng::jni::callStaticVoid(call.className, call.method, call.signature, texts);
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
