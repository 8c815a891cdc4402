/*
 * Imitates the Android side of the bridge with a table from reference ids to description strings.
 * Each description serves as the object's type: a call looks it up to decide its answer, and
 * objects it returns enter the table through make. Calls are logged before they are answered, so
 * those that throw appear in the log too. References stay in the table until released.
 */
#include "engine/platform/SimulatedAndroidDevice.h"

#include <stdexcept>

namespace engine {

namespace {
constexpr const char* kVibrationEffect = "android.os.VibrationEffect";
constexpr const char* kBuildVersion = "android.os.Build$VERSION";
constexpr const char* kLocale = "java.util.Locale";
}  // namespace

// Ids start at 1, so none equals the null id 0. Asking twice for the same class gives two
// references, each to be released.
JavaRef SimulatedAndroidDevice::make(std::string description) {
    const JavaRef ref{_nextId++};
    _objects.emplace(ref.id, std::move(description));
    return ref;
}

// A released reference gives an empty text, which matches no known object, so later calls on it
// are treated as calls on an unknown one.
std::string SimulatedAndroidDevice::describe(JavaRef reference) const {
    auto it = _objects.find(reference.id);
    return it == _objects.end() ? std::string() : it->second;
}

void SimulatedAndroidDevice::record(BridgeCall::Kind kind, JavaRef target, const std::string& member,
                                    const JavaArguments& args) {
    // Stores the description rather than the id, so the entry stays readable after the reference
    // is released.
    _calls.push({kind, describe(target), member, args});
}

JavaRef SimulatedAndroidDevice::findClass(const std::string& className) {
    _calls.push({BridgeCall::Kind::FindClass, className, "", {}});
    // The level is compared at the time of the call: the effect class is null at 25 and found at
    // 26. The other classes are found at every level.
    const bool known = className == AndroidBridge::kHostActivityClass || className == kBuildVersion ||
                       className == kLocale || (className == kVibrationEffect && _apiLevel >= 26);
    return known ? make(className) : JavaRef{};
}

JavaRef SimulatedAndroidDevice::getStaticObjectField(JavaRef javaClass, const std::string& field) {
    record(BridgeCall::Kind::StaticField, javaClass, field, {});
    if (describe(javaClass) == AndroidBridge::kHostActivityClass && field == "currentActivity") return make("activity");
    // An unknown object field answers null, while an unknown integer field throws, having no null
    // to return.
    return {};
}

int32_t SimulatedAndroidDevice::getStaticIntField(JavaRef javaClass, const std::string& field) {
    record(BridgeCall::Kind::StaticIntField, javaClass, field, {});
    if (describe(javaClass) == kBuildVersion && field == "SDK_INT") return _apiLevel;
    throw std::runtime_error("java.lang.NoSuchFieldError: " + field);
}

JavaRef SimulatedAndroidDevice::callStaticObjectMethod(JavaRef javaClass, const std::string& method,
                                                       const JavaArguments& args) {
    record(BridgeCall::Kind::StaticMethod, javaClass, method, args);
    const std::string owner = describe(javaClass);
    // The three factory methods share one counter, so effects are told apart by number in order of
    // creation, from "VibrationEffect#1". Their arguments are logged but not checked.
    if (owner == kVibrationEffect &&
        (method == "createPredefined" || method == "createOneShot" || method == "createWaveform"))
        return make("VibrationEffect#" + std::to_string(++_effects));
    if (owner == kLocale && method == "getDefault") return make("locale");
    throw std::runtime_error("java.lang.NoSuchMethodError: " + owner + "." + method);
}

JavaRef SimulatedAndroidDevice::callObjectMethod(JavaRef object, const std::string& method, const JavaArguments& args) {
    record(BridgeCall::Kind::Method, object, method, args);
    // The size is tested before the first argument is read. An argument of another type makes
    // get_if return null, so the answer is a null reference rather than an exception.
    if (describe(object) == "activity" && method == "getSystemService" && args.size() == 1 &&
        std::get_if<std::string>(&args[0]) && *std::get_if<std::string>(&args[0]) == "vibrator")
        return make("vibrator");
    return {};
}

std::string SimulatedAndroidDevice::callStringMethod(JavaRef object, const std::string& method,
                                                     const JavaArguments& args) {
    record(BridgeCall::Kind::Method, object, method, args);
    if (describe(object) != "locale") throw std::runtime_error("java.lang.NoSuchMethodError: " + method);
    if (method == "getLanguage") return _language;
    if (method == "getCountry") return _country;
    // "en" and "US" give "en_US"; with an empty country the result is just "en", without the
    // underscore.
    if (method == "toString") return _country.empty() ? _language : _language + "_" + _country;
    throw std::runtime_error("java.lang.NoSuchMethodError: Locale." + method);
}

bool SimulatedAndroidDevice::callBooleanMethod(JavaRef object, const std::string& method, const JavaArguments& args) {
    record(BridgeCall::Kind::Method, object, method, args);
    // Anything but a vibrator asked for hasVibrator answers false instead of throwing.
    return describe(object) == "vibrator" && method == "hasVibrator" && _hasVibrator;
}

void SimulatedAndroidDevice::callVoidMethod(JavaRef object, const std::string& method, const JavaArguments& args) {
    // The log entry is the whole effect: no target or method name is refused.
    record(BridgeCall::Kind::Method, object, method, args);
}

void SimulatedAndroidDevice::release(JavaRef reference) {
    // Logged before the erase, since the description is gone afterwards. Releasing null or an
    // already released reference is logged with an empty target and removes nothing.
    record(BridgeCall::Kind::Release, reference, "", {});
    _objects.erase(reference.id);
}

}  // namespace engine
