#pragma once
// The bridge to Android classes and objects, shaped like the calls a Java bridge makes: find a
// class, read static fields, call static and instance methods with boxed arguments, release
// references. On a phone it would go through the Java runtime; on the desktop and in tests a
// simulated device answers (SimulatedAndroidDevice) and records every call.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// A class or object held through the bridge; id 0 is null.
struct JavaRef {
    int id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const JavaRef&, const JavaRef&) = default;
};

/// One boxed argument: Java's boolean, int, long, String, long[], int[] or an object.
using JavaArgument =
    std::variant<bool, int32_t, int64_t, std::string, std::vector<int64_t>, std::vector<int32_t>, JavaRef>;
using JavaArguments = std::vector<JavaArgument>;

class AndroidBridge {
public:
    /// The host activity class the application's Android host provides.
    static constexpr const char* kHostActivityClass = "com.vexlo.host.HostActivity";

    virtual ~AndroidBridge() = default;

    /// Null when the device has no such class.
    virtual JavaRef findClass(const std::string& className) = 0;
    virtual JavaRef getStaticObjectField(JavaRef javaClass, const std::string& field) = 0;
    virtual int32_t getStaticIntField(JavaRef javaClass, const std::string& field) = 0;
    virtual JavaRef callStaticObjectMethod(JavaRef javaClass, const std::string& method, const JavaArguments& args) = 0;
    virtual JavaRef callObjectMethod(JavaRef object, const std::string& method, const JavaArguments& args) = 0;
    virtual std::string callStringMethod(JavaRef object, const std::string& method, const JavaArguments& args) = 0;
    virtual bool callBooleanMethod(JavaRef object, const std::string& method, const JavaArguments& args) = 0;
    virtual void callVoidMethod(JavaRef object, const std::string& method, const JavaArguments& args) = 0;
    /// Lets go of a class or object reference.
    virtual void release(JavaRef reference) = 0;

    /// The bridge in use: a simulated device (API level 30) until one is installed.
    static AndroidBridge& current();
    static void install(std::shared_ptr<AndroidBridge> bridge);
    /// Changes each time a bridge is installed, so cached references can tell they are stale.
    [[nodiscard]] static int generation();
};

}  // namespace engine
