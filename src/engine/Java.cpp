/*
 * Calls Java through JNI and hands failures back as results. A call gets its JNIEnv, opens a local
 * frame, finds the class and method, converts the arguments and asks Jni::Threw between steps,
 * because JNI allows hardly any call while an exception is pending. A JavaObject owns one global
 * reference, which outlives the frame it was made in and passes on when the object is moved.
 * Without HEXMERGE_JNI the calls log a warning and fail.
 */
#include "engine/Java.h"

#include "engine/Log.h"

#if HEXMERGE_JNI
#include "engine/Jni.h"
#endif

namespace engine {

// The arguments "a", 3 and true with 'V' give "(Ljava/lang/String;IZ)V". JNI matches the signature
// exactly, so a Java method declared with a long or an Object is not found by an int or a string.
std::string Java::Signature(const std::vector<JavaValue>& args, char returns) {
    std::string signature = "(";
    for (auto& arg : args) {
        if (std::holds_alternative<std::string>(arg)) signature += "Ljava/lang/String;";
        else if (std::holds_alternative<int>(arg)) signature += "I";
        else signature += "Z";
    }
    return signature + ")" + returns;
}

#if HEXMERGE_JNI

namespace {

// Every call runs in a local frame of its own: the game's threads never return to Java,
// so their local references would otherwise live as long as the thread.
class LocalFrame {
public:
    // A frame that could not be pushed must not be popped either, or the pop would take the
    // caller's frame.
    LocalFrame(JNIEnv* env, size_t capacity) : env_(env) { pushed_ = env->PushLocalFrame(jint(capacity)) == 0; }
    ~LocalFrame() {
        // Passing nullptr carries no reference out: whatever has to outlive the frame must be
        // copied or made global before this runs.
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    bool pushed() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_;
};

std::string simpleName(const std::string& className) {
    size_t dot = className.rfind('.');
    return dot == std::string::npos ? className : className.substr(dot + 1);
}

// The arguments as jvalues; their strings are local references of the caller's frame.
std::vector<jvalue> toJava(JNIEnv* env, const std::vector<JavaValue>& args) {
    std::vector<jvalue> values(args.size() + 1); // never empty: data() must point somewhere
    for (size_t i = 0; i < args.size(); ++i) {
        // jvalue is a union, so the member filled here has to agree with the letter Signature()
        // writes for the same argument.
        if (auto* s = std::get_if<std::string>(&args[i])) values[i].l = Jni::NewString(env, *s);
        else if (auto* n = std::get_if<int>(&args[i])) values[i].i = jint(*n);
        else values[i].z = std::get<bool>(args[i]) ? JNI_TRUE : JNI_FALSE;
    }
    return values;
}

// Null means the call cannot go ahead; the warning is logged and `error` filled by then, so
// callers just return.
JNIEnv* envFor(const std::string& what, std::string& error) {
    JNIEnv* env = Jni::Env();
    if (!env) {
        error = "no Java VM";
        Log::Warning("Java no VM: " + what + " not called");
    }
    return env;
}

// Shared path of both static calls. `returns` goes into the signature and also picks the JNI call,
// so the two cannot disagree for 'V' and 'Z'. Each early return leaves `ok` false.
JavaResult callStatic(const std::string& className, const std::string& method, const std::vector<JavaValue>& args,
                      char returns) {
    JavaResult result;
    const std::string where = simpleName(className) + "." + method;
    JNIEnv* env = envFor(where, result.error);
    if (!env) return result;
    // Each string argument takes a local reference; the 4 extra leave room for the class and the
    // like.
    LocalFrame frame(env, args.size() + 4);
    if (!frame.pushed()) {
        Jni::Threw(env, where, &result.error);
        return result;
    }
    jclass cls = Jni::Class(env, className);
    if (!cls) {
        result.error = "no class " + className;
        return result;
    }
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), Java::Signature(args, returns).c_str());
    // A method that is not found gives a null id together with a pending NoSuchMethodError, which
    // has to be dealt with before the next JNI call.
    if (Jni::Threw(env, where, &result.error) || !id) return result;
    std::vector<jvalue> values = toJava(env, args);
    if (Jni::Threw(env, where, &result.error)) return result;
    if (returns == 'Z') result.value = env->CallStaticBooleanMethodA(cls, id, values.data()) == JNI_TRUE;
    else env->CallStaticVoidMethodA(cls, id, values.data());
    // What a Java method returned means nothing if it threw, so `ok` is set only after this check.
    if (Jni::Threw(env, where, &result.error)) return result;
    result.ok = true;
    return result;
}

} // namespace

bool Java::Available() { return Jni::Attached(); }

JavaResult Java::CallStaticVoid(const std::string& className, const std::string& method,
                                const std::vector<JavaValue>& args) {
    return callStatic(className, method, args, 'V');
}

JavaResult Java::CallStaticBoolean(const std::string& className, const std::string& method,
                                   const std::vector<JavaValue>& args) {
    return callStatic(className, method, args, 'Z');
}

// Returns an object in every case: on failure it holds no handle, tests false and tells the reason
// through error().
JavaObject JavaObject::New(const std::string& className) {
    JavaObject object;
    object.className_ = className;
    const std::string where = simpleName(className) + ".<init>";
    JNIEnv* env = envFor(where, object.error_);
    if (!env) return object;
    LocalFrame frame(env, 4);
    jclass cls = Jni::Class(env, className);
    if (!cls) {
        object.error_ = "no class " + className;
        return object;
    }
    jmethodID constructor = env->GetMethodID(cls, "<init>", "()V");
    if (Jni::Threw(env, where, &object.error_) || !constructor) return object;
    jobject made = env->NewObject(cls, constructor);
    if (Jni::Threw(env, where, &object.error_) || !made) return object;
    // `made` is a local reference and goes with the frame; the global one keeps the Java object
    // alive until release().
    object.handle_ = env->NewGlobalRef(made);
    return object;
}

// Builds on New(), so a map that could not be made comes back as it is, with New's error. Of two
// entries with the same key the later one stays, as HashMap.put replaces the value.
JavaObject JavaObject::NewStringMap(const std::vector<std::pair<std::string, std::string>>& entries) {
    JavaObject map = New("java.util.HashMap");
    JNIEnv* env = map ? Jni::Env() : nullptr;
    if (!env) return map;
    LocalFrame frame(env, 4);
    jclass cls = Jni::Class(env, "java.util.HashMap");
    jmethodID put = env->GetMethodID(cls, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
    if (Jni::Threw(env, "HashMap.put", &map.error_)) {
        map.release();
        return map;
    }
    for (auto& [key, value] : entries) {
        // Three local references an entry: a frame each keeps a long map within the table's limit.
        LocalFrame entry(env, 3);
        jstring k = Jni::NewString(env, key), v = Jni::NewString(env, value);
        if (!Jni::Threw(env, "HashMap.put", &map.error_)) env->CallObjectMethod(static_cast<jobject>(map.handle_), put, k, v);
        // When put throws, the map is released, so the caller gets an object that tests false
        // rather than the entries so far.
        if (Jni::Threw(env, "HashMap.put", &map.error_)) {
            map.release();
            return map;
        }
    }
    return map;
}

// Meant for display: "null" without an object or a VM, "?" when Java's toString() throws.
std::string JavaObject::ToString() const {
    JNIEnv* env = handle_ ? Jni::Env() : nullptr;
    if (!env) return "null";
    LocalFrame frame(env, 4);
    // The lookup on Object is enough, since CallObjectMethod runs the override of the object's own
    // class. FindClass takes slashes, unlike the dotted names used elsewhere here.
    jclass objectClass = env->FindClass("java/lang/Object");
    jmethodID toString = env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env->CallObjectMethod(static_cast<jobject>(handle_), toString));
    if (Jni::Threw(env, simpleName(className_) + ".toString")) return "?";
    return Jni::String(env, text);
}

JavaResult JavaObject::CallVoid(const std::string& method, const std::vector<JavaValue>& args) const {
    JavaResult result;
    const std::string where = simpleName(className_) + "." + method;
    if (!handle_) {
        result.error = "no object of " + className_;
        return result;
    }
    JNIEnv* env = envFor(where, result.error);
    if (!env) return result;
    LocalFrame frame(env, args.size() + 4);
    jclass cls = Jni::Class(env, className_);
    // Without a class there is no lookup and perhaps no exception, so the branch below supplies
    // the error text itself when it is still empty.
    jmethodID id = cls ? env->GetMethodID(cls, method.c_str(), Java::Signature(args, 'V').c_str()) : nullptr;
    if (Jni::Threw(env, where, &result.error) || !id) {
        if (result.error.empty()) result.error = "no class " + className_;
        return result;
    }
    std::vector<jvalue> values = toJava(env, args);
    if (Jni::Threw(env, where, &result.error)) return result;
    env->CallVoidMethodA(static_cast<jobject>(handle_), id, values.data());
    if (Jni::Threw(env, where, &result.error)) return result;
    result.ok = true;
    return result;
}

// Clearing handle_ makes a second call do nothing, so the global reference is not deleted twice.
void JavaObject::release() {
    if (!handle_) return;
    if (JNIEnv* env = Jni::Env()) env->DeleteGlobalRef(static_cast<jobject>(handle_));
    handle_ = nullptr;
}

#else // a build without JNI: nothing to call

namespace {
// Logs the call that was asked for and returns `ok` and `value` false with the reason.
JavaResult unavailable(const std::string& what) {
    Log::Warning("Java no VM in this build: " + what + " not called");
    return {false, false, "no Java VM in this build"};
}
} // namespace

bool Java::Available() { return false; }
JavaResult Java::CallStaticVoid(const std::string& c, const std::string& m, const std::vector<JavaValue>&) {
    return unavailable(c + "." + m);
}
JavaResult Java::CallStaticBoolean(const std::string& c, const std::string& m, const std::vector<JavaValue>&) {
    return unavailable(c + "." + m);
}
// handle_ stays null, so the object tests false just as after a failed New() with JNI.
JavaObject JavaObject::New(const std::string& className) {
    JavaObject object;
    object.className_ = className;
    object.error_ = unavailable(className + ".<init>").error;
    return object;
}
// The entries are not needed: New() already gives the failed object.
JavaObject JavaObject::NewStringMap(const std::vector<std::pair<std::string, std::string>>&) {
    return New("java.util.HashMap");
}
std::string JavaObject::ToString() const { return "null"; }
JavaResult JavaObject::CallVoid(const std::string& method, const std::vector<JavaValue>&) const {
    return unavailable(className_ + "." + method);
}
void JavaObject::release() { handle_ = nullptr; }

#endif

// Taking the handle by exchange leaves `other` with null, so its destructor does not delete the
// reference that now belongs here.
JavaObject::JavaObject(JavaObject&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), className_(std::move(other.className_)),
      error_(std::move(other.error_)) {}

JavaObject& JavaObject::operator=(JavaObject&& other) noexcept {
    // Without this test, assigning an object to itself would release the very reference it is
    // meant to keep.
    if (this != &other) {
        // The old reference has to go before handle_ is overwritten, or nothing could delete it
        // any more.
        release();
        handle_ = std::exchange(other.handle_, nullptr);
        className_ = std::move(other.className_);
        error_ = std::move(other.error_);
    }
    return *this;
}

JavaObject::~JavaObject() { release(); }

} // namespace engine
