// A stand-in for the Java VM's function tables, for tests of the JNI support
// and of what calls through it.
#pragma once

#include <jni.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "eng/jni_support.h"

namespace {

// A stand-in for the VM's function tables that keeps the books a real VM
// keeps: live local references, the pending exception, attached threads.
// It flags any call made while an exception is pending (illegal in JNI).
struct FakeVm {
    // The method reads "class name(signature)", as built in GetStaticMethodID. The arguments are
    // copied as text at the time of the call, so they can be read after their references are gone.
    struct Call {
        std::string method;
        std::vector<std::u16string> args;
    };

    std::map<std::string, std::set<std::string>> classes;  // class -> "name signature"
    // The bare method name, without class or signature; while it is empty no call throws.
    std::string throwingMethod;
    std::u16string stringResult;

    std::map<jobject, std::u16string> strings;  // live string references
    std::map<jobject, std::string> classRefs;   // live class references
    // The highest number of string and class references alive at the same moment, which shows a
    // loop that piles them up even if all are released in the end.
    size_t peakLive = 0;
    int badDeletes = 0;
    bool pending = false;
    bool calledWithPending = false;
    std::vector<Call> calls;
    std::vector<std::string> methodIds;
    int attaches = 0, detaches = 0;
    // The thread that builds the fake counts as attached from the start; other threads have to
    // attach first.
    std::thread::id home = std::this_thread::get_id();

    // Zero-initialised, so a table entry that the constructor does not fill is a null pointer, and
    // calling it crashes.
    JNINativeInterface_ fns{};
    JNIEnv_ env{};
    JNIInvokeInterface_ vmFns{};
    JavaVM_ vm{};

    // The table entries are plain function pointers, so their lambdas cannot capture the object
    // and reach it through this pointer. Only one FakeVm may therefore exist at a time.
    static inline FakeVm* current = nullptr;
    static inline thread_local bool attached = false;

    // References are addresses of elements in these pools. A deque does not move its elements when
    // it grows at the end, and nothing is removed, so an address is not reused and a stale
    // reference stays recognisable.
    std::deque<_jclass> classPool;
    std::deque<_jstring> stringPool;

    // Called first by the functions that JNI forbids while an exception is pending. DeleteLocalRef
    // and the Exception functions leave it out, because they are allowed then.
    static void note() {
        if (current->pending) current->calledWithPending = true;
    }
    void countLive() { peakLive = std::max(peakLive, strings.size() + classRefs.size()); }
    jstring makeString(std::u16string text) {
        jstring s = &stringPool.emplace_back();
        strings[s] = std::move(text);
        countLive();
        return s;
    }
    Call call(jmethodID id, const jvalue* args) {
        Call c;
        c.method = methodIds.at(reinterpret_cast<uintptr_t>(id) - 1);
        const size_t open = c.method.find('('), close = c.method.find(')');
        // Counts the semicolons between the brackets, one for each object type:
        // "(Ljava/lang/String;Ljava/lang/String;)V" gives 2. Primitive parameters are not counted,
        // so signatures used here should take objects only, and strings at that, for their text to
        // be found.
        const size_t count = std::count(c.method.begin() + open, c.method.begin() + close, ';');
        for (size_t i = 0; i < count; ++i) {
            auto it = strings.find(args[i].l);
            c.args.push_back(!args[i].l ? u"<null>" : it == strings.end() ? u"<dangling>" : it->second);
        }
        // The space before and the bracket after make the whole name match, so "get" does not hit
        // "getDeviceModel". A throwing call is still recorded.
        if (!throwingMethod.empty() && c.method.find(" " + throwingMethod + "(") != std::string::npos) {
            pending = true;
        }
        calls.push_back(c);
        return c;
    }

    FakeVm() {
        current = this;
        fns.FindClass = [](JNIEnv*, const char* name) -> jclass {
            note();
            FakeVm& f = *current;
            if (!f.classes.count(name)) {
                f.pending = true;  // NoClassDefFoundError
                return nullptr;
            }
            jclass c = &f.classPool.emplace_back();
            f.classRefs[c] = name;
            f.countLive();
            return c;
        };
        fns.GetStaticMethodID = [](JNIEnv*, jclass cls, const char* name, const char* sig) -> jmethodID {
            note();
            FakeVm& f = *current;
            const std::string& clsName = f.classRefs.at(cls);
            if (!f.classes[clsName].count(std::string(name) + sig)) {
                f.pending = true;  // NoSuchMethodError
                return nullptr;
            }
            f.methodIds.push_back(clsName + " " + name + sig);
            // The id is the position in methodIds plus one, so it is never null, which would mean
            // failure. Looking up the same method twice gives two ids.
            return reinterpret_cast<jmethodID>(static_cast<uintptr_t>(f.methodIds.size()));
        };
        fns.CallStaticVoidMethodA = [](JNIEnv*, jclass, jmethodID id, const jvalue* args) {
            note();
            current->call(id, args);
        };
        fns.CallStaticObjectMethodA = [](JNIEnv*, jclass, jmethodID id, const jvalue* args) -> jobject {
            note();
            current->call(id, args);
            // Each successful call makes a new live reference, which the caller has to delete.
            return current->pending ? nullptr : current->makeString(current->stringResult);
        };
        fns.NewString = [](JNIEnv*, const jchar* chars, jsize len) -> jstring {
            note();
            return current->makeString(std::u16string(reinterpret_cast<const char16_t*>(chars), len));
        };
        fns.GetStringLength = [](JNIEnv*, jstring s) -> jsize {
            note();
            // Asking with a reference already deleted throws std::out_of_range from at().
            return static_cast<jsize>(current->strings.at(s).size());
        };
        fns.GetStringRegion = [](JNIEnv*, jstring s, jsize start, jsize len, jchar* buf) {
            note();
            const std::u16string& text = current->strings.at(s);
            std::copy(text.begin() + start, text.begin() + start + len, reinterpret_cast<char16_t*>(buf));
        };
        fns.DeleteLocalRef = [](JNIEnv*, jobject o) {
            FakeVm& f = *current;
            // Tries the reference as a string, then as a class. One found in neither map, such as
            // one deleted twice, counts as a bad delete.
            if (!f.strings.erase(o) && !f.classRefs.erase(static_cast<jclass>(o))) ++f.badDeletes;
        };
        fns.ExceptionCheck = [](JNIEnv*) -> jboolean { return current->pending; };
        fns.ExceptionClear = [](JNIEnv*) { current->pending = false; };
        // Describing the exception clears it too, as in JNI.
        fns.ExceptionDescribe = [](JNIEnv*) { current->pending = false; };
        env.functions = &fns;

        vmFns.GetEnv = [](JavaVM*, void** penv, jint) -> jint {
            if (std::this_thread::get_id() == current->home || attached) {
                *penv = &current->env;
                return JNI_OK;
            }
            *penv = nullptr;
            return JNI_EDETACHED;
        };
        vmFns.AttachCurrentThread = [](JavaVM*, void** penv, void*) -> jint {
            attached = true;
            ++current->attaches;
            *penv = &current->env;
            return JNI_OK;
        };
        vmFns.DetachCurrentThread = [](JavaVM*) -> jint {
            attached = false;
            ++current->detaches;
            return JNI_OK;
        };
        // Handed over last, once both tables are filled.
        vm.functions = &vmFns;
        eng::jni::setJavaVM(&vm);
    }
    ~FakeVm() {
        // The VM is withdrawn before the pointer is cleared, since its functions all go through
        // current.
        eng::jni::setJavaVM(nullptr);
        current = nullptr;
    }
    size_t live() const { return strings.size() + classRefs.size(); }
};

}  // namespace
