#pragma once
// The engine's own JNI helpers; only the engine (and tests that start a JVM) include this.
#include <jni.h>

#include <string>

namespace engine {

class Jni {
public:
    // Takes the VM and the activity (a global reference is kept; nullptr in a plain JVM), and
    // registers the native method by which Java sends messages to the game.
    static void Attach(JavaVM* vm, jobject activity);
    // Drops every global reference; Java calls fail from then on until the next Attach.
    static void Release();
    static bool Attached();

    // The calling thread's JNIEnv; a thread new to the VM is attached, and detached again
    // when it ends. nullptr without a VM.
    static JNIEnv* Env();
    // A class kept as a global reference for the rest of the run; nullptr (logged) when missing.
    static jclass Class(JNIEnv* env, const std::string& dottedName);
    // Whether Java threw: the exception is logged as "Java <where> threw <exception>" and cleared.
    // `text` receives the exception's text when given.
    static bool Threw(JNIEnv* env, const std::string& where, std::string* text = nullptr);

    // Strings both ways, through modified UTF-8. A null jstring reads as "".
    static jstring NewString(JNIEnv* env, const std::string& utf8);
    static std::string String(JNIEnv* env, jstring value);

    static constexpr const char* kNativeMessagesClass = "com.hexmerge.engine.NativeMessages";
};

} // namespace engine
