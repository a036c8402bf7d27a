/*
 * Ties the engine to a Java VM: it remembers the VM, gives a calling thread its JNIEnv, caches
 * classes as global references and turns Java exceptions into log lines. Attach comes first, since
 * Env returns null until the VM is stored. Class looks names up through the activity's class
 * loader once Attach has kept one, and through FindClass otherwise. Text sent from Java enters
 * through sendMessage and is queued in NativeMessages.
 */
#include "engine/Jni.h"

#include "engine/Log.h"
#include "engine/ModifiedUtf8.h"
#include "engine/NativeMessages.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

namespace engine {
namespace {

// Atomic and outside gMutex, so Env can read it without taking the lock.
std::atomic<JavaVM*> gVm{nullptr};
std::mutex gMutex; // the references below
jobject gActivity = nullptr;
jobject gLoader = nullptr;
// A method ID is no reference, so releasing just nulls it. It is set only together with gLoader.
jmethodID gLoadClass = nullptr;
std::map<std::string, jclass> gClasses;

// A thread the engine attached to the VM leaves it again when it ends: the VM
// would otherwise wait for it at shutdown and keep its Java thread object alive.
struct ThreadAttachment {
    // Stays null on a thread that Env did not attach, such as one of Java's own, and the
    // destructor then leaves that thread alone.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment tAttachment;

// Runs on whichever Java thread made the call, so it only queues the message. A null string
// arrives as "".
void JNICALL sendMessage(JNIEnv* env, jclass, jstring object, jstring method, jstring text) {
    NativeMessages::Send(Jni::String(env, object), Jni::String(env, method), Jni::String(env, text));
}

// Needs the pending exception cleared beforehand. A failed step leaves null and the later ones are
// skipped. toString may throw too; that is cleared here directly, because Threw calls this
// function and could recurse.
std::string describe(JNIEnv* env, jthrowable error) {
    const char* unreadable = "an exception whose text cannot be read";
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString = throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    jstring text = toString ? static_cast<jstring>(env->CallObjectMethod(error, toString)) : nullptr;
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        text = nullptr;
    }
    std::string out = text ? Jni::String(env, text) : unreadable;
    if (text) env->DeleteLocalRef(text);
    if (throwable) env->DeleteLocalRef(throwable);
    return out;
}

// The caller holds gMutex, which is not recursive.
void releaseLocked(JNIEnv* env) {
    for (auto& [name, cls] : gClasses) env->DeleteGlobalRef(cls);
    gClasses.clear();
    if (gLoader) env->DeleteGlobalRef(gLoader);
    if (gActivity) env->DeleteGlobalRef(gActivity);
    gLoader = gActivity = nullptr;
    gLoadClass = nullptr;
}

} // namespace

void Jni::Attach(JavaVM* vm, jobject activity) {
    // References from an earlier Attach must go while gVm still points to the VM that made them.
    Release();
    gVm.store(vm);
    JNIEnv* env = Env();
    if (!env) return;
    // The frame lets PopLocalFrame free the local references made below in one go; on an attached
    // native thread they would otherwise last until it detaches.
    if (env->PushLocalFrame(8) != 0) {
        Threw(env, "Attach");
        return;
    }
    if (activity) {
        // Android's FindClass, called from a thread that native code attached, searches only the
        // system's classes; the activity's class loader knows the app's and the plugin's.
        jclass classClass = env->FindClass("java/lang/Class");
        jmethodID getLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
        jobject loader = env->CallObjectMethod(env->GetObjectClass(activity), getLoader);
        jclass loaderClass = env->FindClass("java/lang/ClassLoader");
        jmethodID loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        // Checked before the loader is kept: after a failed lookup gLoader stays null and Class
        // falls back to FindClass.
        bool threw = Threw(env, "Attach class loader");
        // Held to the end of this block only, because Class below locks gMutex again.
        std::lock_guard lock(gMutex);
        gActivity = env->NewGlobalRef(activity);
        if (!threw && loader) {
            gLoader = env->NewGlobalRef(loader);
            gLoadClass = loadClass;
        }
    }
    if (jclass messages = Class(env, kNativeMessagesClass)) {
        // Java binds by name and signature: three Strings and no result, matching sendMessage's
        // parameters after the env and the class.
        JNINativeMethod send{const_cast<char*>("send"),
                             const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                             reinterpret_cast<void*>(&sendMessage)};
        if (env->RegisterNatives(messages, &send, 1) != JNI_OK) Threw(env, "RegisterNatives");
    } else {
        Log::Warning(std::string("Jni no ") + kNativeMessagesClass + ": Java cannot send messages to the game");
    }
    env->PopLocalFrame(nullptr);
    Log::Info(std::string("Jni attached to the Java VM") + (activity ? " and the activity" : ""));
}

void Jni::Release() {
    if (!gVm.load()) return;
    if (JNIEnv* env = Env()) {
        std::lock_guard lock(gMutex);
        releaseLocked(env);
    }
    // Cleared last, since Env needs it to reach the references being deleted.
    gVm.store(nullptr);
}

bool Jni::Attached() { return gVm.load() != nullptr; }

JNIEnv* Jni::Env() {
    JavaVM* vm = gVm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_OK) return env;
    // Only a detached thread can be helped by attaching; other results are errors.
    if (got != JNI_EDETACHED) {
        Log::Error("Jni GetEnv failed: " + std::to_string(got));
        return nullptr;
    }
#if defined(__ANDROID__)
    // Android's jni.h declares this parameter as JNIEnv**, the desktop one as void**.
    jint attached = vm->AttachCurrentThread(&env, nullptr);
#else
    jint attached = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
#endif
    if (attached != JNI_OK) {
        Log::Error("Jni AttachCurrentThread failed: " + std::to_string(attached));
        return nullptr;
    }
    // Reached only when this call did the attaching.
    tAttachment.vm = vm;
    return env;
}

// The cache owns the returned reference: callers must not delete it, and it is valid until
// Release.
jclass Jni::Class(JNIEnv* env, const std::string& dottedName) {
    jobject loader = nullptr;
    jmethodID loadClass = nullptr;
    {
        std::lock_guard lock(gMutex);
        if (auto it = gClasses.find(dottedName); it != gClasses.end()) return it->second;
        loader = gLoader;
        loadClass = gLoadClass;
    }
    // Looked up outside the lock: loading may run the class's static initialiser, which may call us.
    jclass local = nullptr;
    if (loader) {
        jstring name = NewString(env, dottedName);
        local = static_cast<jclass>(env->CallObjectMethod(loader, loadClass, name));
        env->DeleteLocalRef(name);
    } else {
        // FindClass wants slashes where loadClass takes dots: "java.lang.String" becomes
        // "java/lang/String".
        std::string slashed = dottedName;
        std::replace(slashed.begin(), slashed.end(), '.', '/');
        local = env->FindClass(slashed.c_str());
    }
    // Threw comes first so that a pending exception is cleared even when there is no class. A
    // failure is not cached, so the next call looks again.
    if (Threw(env, "class " + dottedName) || !local) return nullptr;
    std::lock_guard lock(gMutex);
    jclass& kept = gClasses[dottedName];
    // Another thread may have stored the class while the lock was open; its reference is then kept
    // and no second one made.
    if (!kept) kept = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return kept;
}

bool Jni::Threw(JNIEnv* env, const std::string& where, std::string* text) {
    if (!env->ExceptionCheck()) return false;
    // Taken before clearing, after which the exception could no longer be fetched.
    jthrowable error = env->ExceptionOccurred();
    env->ExceptionClear(); // nothing else may be called while it is pending
    std::string described = describe(env, error);
    env->DeleteLocalRef(error);
    Log::Error("Java " + where + " threw " + described);
    if (text) *text = described;
    return true;
}

jstring Jni::NewString(JNIEnv* env, const std::string& utf8) {
    // The C string ends at its first zero byte; a NUL in the text is written as C0 80, so it does
    // not cut the text short.
    return env->NewStringUTF(ToModifiedUtf8(utf8).c_str());
}

std::string Jni::String(JNIEnv* env, jstring value) {
    if (!value) return "";
    const char* chars = env->GetStringUTFChars(value, nullptr);
    if (!chars) {
        Threw(env, "GetStringUTFChars");
        return "";
    }
    // The length is in bytes of modified UTF-8. The copy is made before the release invalidates
    // `chars`.
    std::string modified(chars, size_t(env->GetStringUTFLength(value)));
    env->ReleaseStringUTFChars(value, chars);
    return FromModifiedUtf8(modified);
}

} // namespace engine
