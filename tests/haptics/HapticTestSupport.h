/*
 * Puts a simulated phone behind the process-wide Android bridge and turns its recorded calls into
 * strings a test can compare. The bridge and the test share one device, so calls made through the
 * bridge can be read back from it. The device stays installed until the test installs another or a
 * null one.
 */
#pragma once
// A simulated Android device installed for each test, and readable forms of its calls.

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/SimulatedAndroidDevice.h"

namespace haptics_testing {

inline std::shared_ptr<engine::SimulatedAndroidDevice> installDevice(int apiLevel) {
    auto device = std::make_shared<engine::SimulatedAndroidDevice>(apiLevel);
    engine::AndroidBridge::install(device);
    return device;
}

// std::visit needs an overload for each kind of argument. Types stay visible in the result: a
// 32-bit 50 becomes 50, a 64-bit one 50L, and a 64-bit array of 0 and 50 becomes long[0,50].
// References print as object, since their ids depend on the order of creation.
inline std::string text(const engine::JavaArgument& arg, const engine::SimulatedAndroidDevice& device) {
    struct Visit {
        const engine::SimulatedAndroidDevice& device;
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(int32_t v) const { return std::to_string(v); }
        std::string operator()(int64_t v) const { return std::to_string(v) + "L"; }
        std::string operator()(const std::string& v) const { return "\"" + v + "\""; }
        std::string operator()(const std::vector<int64_t>& v) const {
            std::string s = "long[";
            for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
            return s + "]";
        }
        std::string operator()(const std::vector<int32_t>& v) const {
            std::string s = "int[";
            for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
            return s + "]";
        }
        std::string operator()(engine::JavaRef) const { return "object"; }
    };
    return std::visit(Visit{device}, arg);
}

/// "target.member(args)" for the method calls after set-up (no finds, fields or releases).
inline std::vector<std::string> methodCalls(const engine::SimulatedAndroidDevice& device) {
    std::vector<std::string> out;
    for (const auto& call : device.calls()) {
        if (call.kind != engine::BridgeCall::Kind::StaticMethod && call.kind != engine::BridgeCall::Kind::Method)
            continue;
        // Fetching the service is a method call too, but it belongs to set-up and would appear
        // only when the vibrator is looked up.
        if (call.member == "getSystemService") continue;
        std::string s = call.target + "." + call.member + "(";
        for (size_t i = 0; i < call.args.size(); ++i) s += (i ? ", " : "") + text(call.args[i], device);
        out.push_back(s + ")");
    }
    return out;
}

}  // namespace haptics_testing
