#pragma once
// A desktop stand-in for an Android phone behind the bridge: a settable API level, a vibrator
// (present or not) and a default locale. It records the calls it receives (the latest
// kCallLogCapacity), so tests can check exactly what the system asked of Android.
//
// Answers: the host activity's static "currentActivity"; the activity's getSystemService
// ("vibrator"); "android.os.Build$VERSION".SDK_INT; "android.os.VibrationEffect" (found from API
// level 26) with createPredefined / createOneShot / createWaveform; the vibrator's vibrate,
// cancel and hasVibrator; "java.util.Locale".getDefault() with getLanguage, getCountry and
// toString ("en_US").

#include <map>
#include <string>
#include <vector>

#include "engine/base/BoundedLog.h"
#include "engine/platform/AndroidBridge.h"

namespace engine {

struct BridgeCall {
    enum class Kind { FindClass, StaticField, StaticIntField, StaticMethod, Method, Release };
    Kind kind;
    /// The class name, or the description of the object called ("vibrator").
    std::string target;
    /// Field or method name; empty for FindClass and Release.
    std::string member;
    JavaArguments args;
};

class SimulatedAndroidDevice final : public AndroidBridge {
public:
    /// Calls kept at most: the desktop game talks to this device at every vibration of a run.
    static constexpr size_t kCallLogCapacity = 4096;

    explicit SimulatedAndroidDevice(int apiLevel = 30) : _apiLevel(apiLevel) {}

    void setApiLevel(int level) { _apiLevel = level; }
    void setHasVibrator(bool has) { _hasVibrator = has; }
    /// Two-letter codes as Locale answers them ("en", "US").
    void setLocale(std::string language, std::string country) {
        _language = std::move(language);
        _country = std::move(country);
    }

    JavaRef findClass(const std::string& className) override;
    JavaRef getStaticObjectField(JavaRef javaClass, const std::string& field) override;
    int32_t getStaticIntField(JavaRef javaClass, const std::string& field) override;
    JavaRef callStaticObjectMethod(JavaRef javaClass, const std::string& method, const JavaArguments& args) override;
    JavaRef callObjectMethod(JavaRef object, const std::string& method, const JavaArguments& args) override;
    std::string callStringMethod(JavaRef object, const std::string& method, const JavaArguments& args) override;
    bool callBooleanMethod(JavaRef object, const std::string& method, const JavaArguments& args) override;
    void callVoidMethod(JavaRef object, const std::string& method, const JavaArguments& args) override;
    void release(JavaRef reference) override;

    /// The calls since clearCalls, oldest first; past kCallLogCapacity the older half is dropped.
    [[nodiscard]] const std::vector<BridgeCall>& calls() const { return _calls.entries(); }
    void clearCalls() { _calls.clear(); }
    /// What a reference stands for ("vibrator", "VibrationEffect#3"); empty when unknown.
    [[nodiscard]] std::string describe(JavaRef reference) const;
    /// References handed out and not released yet.
    [[nodiscard]] size_t liveReferenceCount() const { return _objects.size(); }

private:
    JavaRef make(std::string description);
    void record(BridgeCall::Kind kind, JavaRef target, const std::string& member, const JavaArguments& args);

    int _apiLevel;
    bool _hasVibrator = true;
    std::string _language = "en";
    std::string _country = "US";
    std::map<int, std::string> _objects;
    int _nextId = 1;
    int _effects = 0;
    BoundedLog<BridgeCall> _calls{kCallLogCapacity};
};

}  // namespace engine
