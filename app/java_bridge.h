// Where the bridge functions of app/bridge.h send their calls: normally the
// Java side through the engine's JNI support; tests put a sink in between.
#pragma once

#include <functional>
#include <vector>

namespace bridge {

// The app's Java class, which serves every call but the message box.
inline constexpr const char* kAppClass = "co/qzt/tarnVale/Mossburrow2";

struct JavaCall {
    const char* className;
    const char* method;
    const char* signature;
    // In the order of the signature; a null text is passed as a null string.
    std::vector<const char*> args;
};

using Sink = std::function<void(const JavaCall&)>;

// Sends the calls to `sink` instead of Java; an empty sink restores Java.
// Returns the previous sink.
Sink setSink(Sink sink);

// Sends one call: to the sink when one is set, else to Java.
void send(const JavaCall& call);

}  // namespace bridge
