/*
 * Writes a device report to the log and caps the frame rate on listed devices; a second component
 * sets the normal rate and stops time while the game view is hidden. The device lists come from
 * the component's reflected fields, and a match changes the application-wide frame rate, so
 * whichever component sets it last wins. The reflection definitions for the types in the header
 * close the code.
 */
#include "app/startup/DeviceManager.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/platform/SystemInfo.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"

namespace Vexlo {

namespace {
std::string lower(std::string text) {
    // The unsigned parameter matters: std::tolower is undefined for negative values, which a
    // signed char gives for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
}  // namespace

std::string DeviceManager::deviceInfoText() {
    const engine::DeviceInfo& d = engine::SystemInfo::device();
    const std::vector<std::string> lines = {
        "*******************",
        "*** Device Info ***",
        "Device Model: " + d.deviceModel,
        "Device Name: " + d.deviceName,
        "Device Unique Identifier: " + d.deviceUniqueIdentifier,
        "*** Graphics Info ***",
        "Graphics Device Name: " + d.graphicsDeviceName,
        "Graphics Device Type: " + std::string(engine::graphicsDeviceTypeName(d.graphicsDeviceType)),
        "Graphics Memory Size: " + std::to_string(d.graphicsMemorySize),
        "Graphics Shader Level: " + std::to_string(d.graphicsShaderLevel),
        "Max Texture Size Model: " + std::to_string(d.maxTextureSize),
        "*** Processor Info ***",
        "Processor Frequency: " + std::to_string(d.processorFrequency),
        "Processor Count: " + std::to_string(d.processorCount),
        "Processor Type: " + d.processorType,
        "System Memory Size Model: " + std::to_string(d.systemMemorySize),
        "*******************",
    };
    std::string text;
    // The line break goes before each item but the first, so the text has no trailing one.
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text;
}

void DeviceManager::initialize() {
    engine::Log::info(deviceInfoText());
    const engine::DeviceInfo& d = engine::SystemInfo::device();
    setPerformanceAdaptation(d.deviceModel, d.deviceName);
}

void DeviceManager::setPerformanceAdaptation(const std::string& deviceModel, const std::string& deviceName) {
    const std::string model = lower(deviceModel);
    const std::string name = lower(deviceName);
    // Stops at the first match in any list; with no match the frame rate is left as it was.
    for (const auto* list : {&_halfTextureQualityDeviceList, &_quarterTextureQualityDeviceList, &_eighthTextureQualityDeviceList}) {
        for (const std::string& entry : *list) {
            const std::string fragment = lower(entry);
            // A fragment may sit anywhere in either text: "SM-A10" matches the model "samsung
            // sm-a105f". Entries must not be empty, since an empty fragment is found in every
            // text.
            if (model.find(fragment) == std::string::npos && name.find(fragment) == std::string::npos) continue;
            engine::Application::setTargetFrameRate(kWeakDeviceFrameRate);
            engine::Log::info("[DeviceManager::setPerformanceAdaptation] 30 FPS Set. Device Model: " + model);
            return;
        }
    }
}

// This replaces the 30 of a weak device if it runs after DeviceManager::initialize.
void ApplicationManager::start() { engine::Application::setTargetFrameRate(60); }

// Showing the view sets the scale to 1, whatever it was before hiding.
void ApplicationManager::onGameViewVisibilityChanged(bool shown) { engine::Time::setTimeScale(shown ? 1.0f : 0.0f); }

}  // namespace Vexlo

ENGINE_REFLECT_DEFINE(Vexlo::DeviceManager)
ENGINE_REFLECT_DEFINE(Vexlo::ApplicationManager)
ENGINE_REFLECT_DEFINE(Vexlo::PhoneResolution)
ENGINE_REFLECT_DEFINE(Vexlo::SSMaster)
