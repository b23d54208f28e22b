// Calls from the game into the Java side.
//
// The library's load entry hands over the Java VM (setJavaVM); every call
// then runs on the calling thread's JNI environment. Failures stay silent
// towards the caller but leave the VM clean: a failed lookup or a Java
// exception is logged and cleared, and every local reference made here is
// deleted before returning, so a call every frame never fills the local
// reference table. Without a VM (desktop, plain tests) every lookup fails
// silently and nothing is logged.
#pragma once

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::jni {

// The engine's own Java activity: message boxes, graphics-level entries and
// the device model. Its Java side and the native entries use this one name.
constexpr const char* kEngineActivityClass = "eng/EngineActivity";

// Keeps the VM for later calls (nullptr forgets it).
void setJavaVM(JavaVM* vm);
JavaVM* javaVM();

// The calling thread's environment, attaching the thread when it is not
// attached yet (it is detached again when the thread ends). Null without a VM
// or when attaching fails.
JNIEnv* env();

// Deletes a local reference when it goes out of scope.
template <class T>
class LocalRef {
public:
    LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    ~LocalRef() {
        if (env_ && ref_) env_->DeleteLocalRef(ref_);
    }
    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

private:
    JNIEnv* env_;
    T ref_;
};

// A static method found by class name ("co/qzt/tarnVale/Mossburrow2"),
// method name and JNI signature. False when there is no VM or the class or
// method is missing (logged once per name, pending exception cleared). Holds
// the class as a local reference and deletes it when it goes.
class StaticMethod {
public:
    StaticMethod(const char* cls, const char* method, const char* signature);
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;
    ~StaticMethod();

    explicit operator bool() const { return id_ != nullptr; }
    JNIEnv* env() const { return env_; }
    jclass cls() const { return cls_; }
    jmethodID id() const { return id_; }

    // Call after each call through this method: logs and clears a Java
    // exception; true when there was one.
    bool clearException() const;

private:
    JNIEnv* env_ = nullptr;
    jclass cls_ = nullptr;
    jmethodID id_ = nullptr;
    std::string name_;
};

// Logs and clears a pending exception; true when there was one.
bool clearException(JNIEnv* env, const char* what);

// A new Java string (local reference) from UTF-8 text, built from UTF-16 so
// accented and other non-ASCII text arrives intact; null (exception cleared)
// when the VM cannot allocate it.
jstring newString(JNIEnv* env, std::string_view utf8);

// A Java string's text as UTF-8; empty for null.
std::string toUtf8(JNIEnv* env, jstring s);

// A string argument: UTF-8 text, or none (a null string on the Java side).
using Text = std::optional<std::string_view>;

// Calls a static void method whose parameters are all strings, e.g.
// callStaticVoid("co/qzt/tarnVale/Mossburrow2", "postLeaderboard",
//                "(Ljava/lang/String;Ljava/lang/String;)V", {id, value}).
// The texts are handed over in order. A signature that does not take exactly
// these strings and return void makes no call (logged once). True when the
// method ran without throwing.
bool callStaticVoid(const char* cls, const char* method, const char* signature,
                    const std::vector<Text>& texts = {});

// The same for a static method returning a string ("...)Ljava/lang/String;").
// Nothing when the call did not happen or threw; a null result gives "".
std::optional<std::string> callStaticString(const char* cls, const char* method, const char* signature,
                                            const std::vector<Text>& texts = {});

// UTF-8 to UTF-16; ill-formed parts become U+FFFD as eng::decodeUtf8 reads them.
std::u16string utf8ToUtf16(std::string_view utf8);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace eng::jni
