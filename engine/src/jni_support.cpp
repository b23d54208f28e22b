/*
 * Calls static Java methods that take only strings and return nothing or a string, converting text
 * between UTF-8 and UTF-16 on the way. A call checks the signature against its arguments, finds
 * the method through StaticMethod, builds the Java strings, makes the call, clears any exception
 * and frees its local references. setJavaVM must come first, since without a VM env() returns null
 * and the calls give up. A Java exception is logged and cleared here, and reaches the caller only
 * as false or nullopt.
 */
#include "eng/jni_support.h"

#include <atomic>
#include <cstdint>
#include <vector>

#include "eng/log.h"
#include "eng/utf8.h"

namespace eng::jni {
namespace {

// Atomic because threads may read it while another one sets it.
std::atomic<JavaVM*> g_vm{nullptr};

// A thread that we attached is detached again when it ends; threads the VM
// attached itself (the GL and UI threads) are left alone.
struct Attachment {
    // Stays null on a thread that env() did not attach, and the destructor then does nothing.
    JavaVM* vm = nullptr;
    ~Attachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local Attachment t_attachment;

constexpr std::string_view kStringType = "Ljava/lang/String;";

// Counts the parameters of a signature made only of strings and gives its
// return type; false when a parameter is anything else.
bool stringParameters(const char* signature, size_t& count, std::string_view& returns) {
    // For "(Ljava/lang/String;Ljava/lang/String;)V" count becomes 2 and returns becomes "V".
    // returns points into signature and must not outlive it.
    std::string_view sig(signature);
    if (sig.empty() || sig[0] != '(') return false;
    sig.remove_prefix(1);
    count = 0;
    while (!sig.empty() && sig[0] != ')') {
        if (sig.substr(0, kStringType.size()) != kStringType) return false;
        sig.remove_prefix(kStringType.size());
        ++count;
    }
    if (sig.empty()) return false;
    returns = sig.substr(1);
    return true;
}

// Takes the pending exception a caller left behind, so the next JNI call is legal.
void clearStale(JNIEnv* env) {
    if (env->ExceptionCheck()) clearException(env, "an earlier call");
}

// Local references otherwise last until control returns to Java or the thread detaches, which can
// be a long time on a native thread, so they are freed right after use.
void deleteStrings(JNIEnv* env, std::vector<jvalue>& values) {
    for (jvalue& v : values)
        if (v.l) env->DeleteLocalRef(v.l);
    values.clear();
}

// Builds the string arguments (a missing text stays a null string); false
// (all deleted again) when one cannot be made.
bool makeStrings(JNIEnv* env, const std::vector<Text>& texts, std::vector<jvalue>& values) {
    values.reserve(texts.size());
    for (const Text& text : texts) {
        jvalue v;
        v.l = text ? newString(env, *text) : nullptr;
        values.push_back(v);
        if (text && !v.l) {
            deleteStrings(env, values);
            return false;
        }
    }
    return true;
}

// The JNI call takes its arguments as a bare array and cannot tell a wrong count or type, which
// would be undefined behaviour, so a mismatch has to be stopped here.
bool checkSignature(const char* cls, const char* method, const char* signature, size_t argCount,
                    std::string_view wantReturn) {
    size_t count = 0;
    std::string_view returns;
    if (signature && stringParameters(signature, count, returns) && count == argCount &&
        returns == wantReturn) {
        return true;
    }
    const std::string name =
        std::string(cls ? cls : "?") + "." + (method ? method : "?") + (signature ? signature : "");
    logOnce("jni signature " + name + " " + std::to_string(argCount),
            "jni: %s does not take %zu strings and return %.*s; not called", name.c_str(), argCount,
            static_cast<int>(wantReturn.size()), wantReturn.data());
    return false;
}

}  // namespace

void setJavaVM(JavaVM* vm) {
    g_vm.store(vm);
}

JavaVM* javaVM() {
    return g_vm.load();
}

// A JNIEnv is valid only on its own thread, so ask for it again on each thread instead of passing
// it on. A thread unknown to the VM is attached here and stays attached until it ends, which
// spares later calls the cost.
JNIEnv* env() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    void* found = nullptr;
    const jint rc = vm->GetEnv(&found, JNI_VERSION_1_6);
    if (rc == JNI_OK) return static_cast<JNIEnv*>(found);
    if (rc != JNI_EDETACHED) {
        logOnce("jni getenv", "jni: GetEnv failed (%d)", static_cast<int>(rc));
        return nullptr;
    }
    void* attached = nullptr;
    if (vm->AttachCurrentThread(&attached, nullptr) != JNI_OK || !attached) {
        logOnce("jni attach", "jni: cannot attach this thread to the Java VM");
        return nullptr;
    }
    t_attachment.vm = vm;
    return static_cast<JNIEnv*>(attached);
}

bool clearException(JNIEnv* env, const char* what) {
    if (!env || !env->ExceptionCheck()) return false;
    log("jni: %s threw a Java exception (cleared)", what ? what : "a call");
    // Prints the pending exception, so it has to come before the clear.
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

// The members are set together at the very end, so a failed lookup leaves the object unset, and
// callers must test it before use.
StaticMethod::StaticMethod(const char* cls, const char* method, const char* signature) {
    JNIEnv* e = jni::env();
    if (!e || !cls || !method || !signature) return;
    clearStale(e);
    name_ = std::string(cls) + "." + method + signature;
    jclass c = e->FindClass(cls);
    if (!c) {
        // A failed lookup leaves a Java exception pending, and most JNI calls are not allowed
        // until it is cleared.
        e->ExceptionClear();
        logOnce("jni class " + std::string(cls), "jni: class %s not found", cls);
        return;
    }
    jmethodID id = e->GetStaticMethodID(c, method, signature);
    if (!id) {
        e->ExceptionClear();
        e->DeleteLocalRef(c);
        logOnce("jni method " + name_, "jni: static method %s not found", name_.c_str());
        return;
    }
    env_ = e;
    cls_ = c;
    id_ = id;
}

// A local reference belongs to the thread that made it, so the object must be destroyed on the
// thread that built it.
StaticMethod::~StaticMethod() {
    if (env_ && cls_) env_->DeleteLocalRef(cls_);
}

bool StaticMethod::clearException() const {
    return jni::clearException(env_, name_.c_str());
}

// Goes through UTF-16 because NewStringUTF expects modified UTF-8, which encodes NUL and
// characters above U+FFFF differently. Returns null on failure, with the exception already
// cleared.
jstring newString(JNIEnv* env, std::string_view utf8) {
    if (!env) return nullptr;
    const std::u16string units = utf8ToUtf16(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is a UTF-16 unit");
    jstring s =
        env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (!s) clearException(env, "NewString");
    return s;
}

std::string toUtf8(JNIEnv* env, jstring s) {
    if (!env || !s) return {};
    const jsize length = env->GetStringLength(s);
    std::u16string units(static_cast<size_t>(length), u'\0');
    if (length > 0) env->GetStringRegion(s, 0, length, reinterpret_cast<jchar*>(units.data()));
    return utf16ToUtf8(units);
}

// True means that the Java method ran and returned without throwing; any earlier failure gives
// false.
bool callStaticVoid(const char* cls, const char* method, const char* signature, const std::vector<Text>& texts) {
    if (!g_vm.load()) return false;
    if (!checkSignature(cls, method, signature, texts.size(), "V")) return false;
    StaticMethod m(cls, method, signature);
    if (!m) return false;
    std::vector<jvalue> args;
    if (!makeStrings(m.env(), texts, args)) return false;
    m.env()->CallStaticVoidMethodA(m.cls(), m.id(), args.data());
    const bool threw = m.clearException();
    deleteStrings(m.env(), args);
    return !threw;
}

// nullopt means that the call failed. A Java method that returns null gives an empty string
// instead, because toUtf8 maps null to that.
std::optional<std::string> callStaticString(const char* cls, const char* method, const char* signature,
                                            const std::vector<Text>& texts) {
    if (!g_vm.load()) return std::nullopt;
    if (!checkSignature(cls, method, signature, texts.size(), kStringType)) return std::nullopt;
    StaticMethod m(cls, method, signature);
    if (!m) return std::nullopt;
    std::vector<jvalue> args;
    if (!makeStrings(m.env(), texts, args)) return std::nullopt;
    jobject result = m.env()->CallStaticObjectMethodA(m.cls(), m.id(), args.data());
    const bool threw = m.clearException();
    deleteStrings(m.env(), args);
    if (threw) {
        if (result) m.env()->DeleteLocalRef(result);
        return std::nullopt;
    }
    LocalRef<jobject> owned(m.env(), result);
    return toUtf8(m.env(), static_cast<jstring>(result));
}

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (uint32_t cp : decodeUtf8(utf8)) {
        // Code points above U+FFFF need a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose
        // upper bits 0x3D give 0xD83D and whose low ten bits 0x200 give 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        uint32_t cp = utf16[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            // The reverse step: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // extra ++i skips the low half, which is already used.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        }
        appendUtf8(out, cp);  // an unpaired surrogate becomes U+FFFD
    }
    return out;
}

}  // namespace eng::jni
