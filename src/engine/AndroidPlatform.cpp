/*
 * Passes the Java VM and the activity from SDL to Jni and asks SDL for the storage folder; off
 * Android both methods are stubs.
 */
#include "engine/AndroidPlatform.h"

#if defined(__ANDROID__)
#include "engine/Jni.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_system.h>
#endif

namespace engine {

#if defined(__ANDROID__)

bool AndroidPlatform::Start() {
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    JavaVM* vm = nullptr;
    if (!env || env->GetJavaVM(&vm) != JNI_OK || !vm) {
        Log::Error("AndroidPlatform no Java VM from SDL");
        return false;
    }
    // A local reference of SDL's: Attach keeps a global one of its own.
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    Jni::Attach(vm, activity);
    // Only after Attach has taken its own reference; this one would otherwise last until the
    // thread returns to Java.
    if (activity) env->DeleteLocalRef(activity);
    return true;
}

std::string AndroidPlatform::DataFolder() {
    const char* path = SDL_AndroidGetInternalStoragePath();
    // SDL returns null on failure, and a std::string cannot be made from null.
    return path ? path : "";
}

#else

bool AndroidPlatform::Start() { return false; }
std::string AndroidPlatform::DataFolder() { return ""; }

#endif

} // namespace engine
