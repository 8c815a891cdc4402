#pragma once
// Logs the device and lowers the frame rate to 30 on devices whose model or name contains an
// entry of its lists (letter case ignored). The three lists have the same effect.

#include <string>
#include <vector>

#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace Vexlo {

class DeviceManager : public engine::Component {
public:
    static constexpr int kWeakDeviceFrameRate = 30;

    std::vector<std::string> _halfTextureQualityDeviceList;
    std::vector<std::string> _quarterTextureQualityDeviceList;
    std::vector<std::string> _eighthTextureQualityDeviceList;

    /// Logs the device information, then applies the frame-rate rule.
    void initialize();
    /// The device information as the log shows it, one item per line.
    [[nodiscard]] static std::string deviceInfoText();

private:
    void setPerformanceAdaptation(const std::string& deviceModel, const std::string& deviceName);

public:
    ENGINE_REFLECT(DeviceManager, "Vexlo.DeviceManager", engine::Component, _halfTextureQualityDeviceList,
                   _quarterTextureQualityDeviceList, _eighthTextureQualityDeviceList)
};

/// Sets 60 frames per second before its first frame; stops time while the game view is hidden.
class ApplicationManager : public engine::Component {
public:
    void start() override;
    void onGameViewVisibilityChanged(bool shown);
    ENGINE_REFLECT(ApplicationManager, "Vexlo.ApplicationManager", engine::Component)
};

/// A screen size worth trying layouts on.
struct PhoneResolution {
    std::string name;
    int32_t width = 0;
    int32_t height = 0;
    PhoneResolution() = default;
    PhoneResolution(std::string n, int32_t w, int32_t h) : name(std::move(n)), width(w), height(h) {}
    ENGINE_REFLECT_STRUCT(PhoneResolution, "Vexlo.PhoneResolution", name, width, height)
};

/// Marks the screenshot set-up of a scene; it has no behaviour.
class SSMaster : public engine::Component {
public:
    ENGINE_REFLECT(SSMaster, "Vexlo.SSMaster", engine::Component)
};

}  // namespace Vexlo
