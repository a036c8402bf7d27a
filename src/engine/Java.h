#pragma once
#include <memory>
#include <utility>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// An argument of a Java call: a string, an int or a boolean, as the JNI signature says.
using JavaValue = std::variant<std::string, int, bool>;

// How a Java call went. `error` tells why it did not run to the end: no Java VM, a missing
// class or method, or the text of the exception Java threw (already logged and cleared).
struct JavaResult {
    bool ok = false;
    bool value = false; // what a boolean method returned
    std::string error;
};

// The game's way into Java, without JNI in sight. Classes are named with dots
// ("com.example.Plugin") and found through the activity's class loader, so any thread may call.
class Java {
public:
    // A Java VM has been handed to the engine (the phone, or a test's JVM).
    static bool Available();
    // The JNI signature of a method taking `args`, returning 'V' (void) or 'Z' (boolean).
    static std::string Signature(const std::vector<JavaValue>& args, char returns);

    static JavaResult CallStaticVoid(const std::string& className, const std::string& method,
                                     const std::vector<JavaValue>& args = {});
    static JavaResult CallStaticBoolean(const std::string& className, const std::string& method,
                                        const std::vector<JavaValue>& args = {});
};

// A Java object made with its class's no-argument constructor, held until this goes.
class JavaObject {
public:
    static JavaObject New(const std::string& className);
    // A java.util.HashMap of Java strings, put in this order.
    static JavaObject NewStringMap(const std::vector<std::pair<std::string, std::string>>& entries);
    JavaObject(JavaObject&&) noexcept;
    JavaObject& operator=(JavaObject&&) noexcept;
    ~JavaObject();

    explicit operator bool() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; } // why New failed
    std::string ToString() const;                        // Java's toString()
    JavaResult CallVoid(const std::string& method, const std::vector<JavaValue>& args = {}) const;

private:
    JavaObject() = default;
    void release();

    void* handle_ = nullptr; // a global reference
    std::string className_, error_;
};

} // namespace engine
