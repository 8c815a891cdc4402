#pragma once
// What the application knows of the device it runs on. On the desktop the processor, memory and
// operating-system values are read from the machine; the graphics values are filled in by the
// renderer once it has a context (until then they read as unknown). `--device NAME` (or a test)
// simulates another device by its model and name, to try the weak-device rules.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class GraphicsDeviceType { Null, OpenGLCore, OpenGLES3, Vulkan };

/// "Null", "OpenGLCore", "OpenGLES3" or "Vulkan".
std::string_view graphicsDeviceTypeName(GraphicsDeviceType type);

struct DeviceInfo {
    std::string deviceModel;
    std::string deviceName;
    /// Stable for the machine but not its raw identifier: a hash of it, so a log can be shared.
    std::string deviceUniqueIdentifier;
    std::string graphicsDeviceName = "Unknown";
    GraphicsDeviceType graphicsDeviceType = GraphicsDeviceType::Null;
    /// Megabytes; 0 when unknown.
    int graphicsMemorySize = 0;
    /// 50 for shader model 5.0 and so on; 0 when unknown.
    int graphicsShaderLevel = 0;
    /// Pixels; 0 when unknown.
    int maxTextureSize = 0;
    /// Megahertz; 0 when unknown.
    int processorFrequency = 0;
    int processorCount = 0;
    std::string processorType;
    /// Megabytes.
    int systemMemorySize = 0;
};

struct GraphicsInfo {
    std::string deviceName;
    GraphicsDeviceType deviceType = GraphicsDeviceType::OpenGLCore;
    int memorySize = 0;
    int shaderLevel = 0;
    int maxTextureSize = 0;
};

class SystemInfo {
public:
    /// The device as read from the machine (once), with the simulation and graphics applied.
    [[nodiscard]] static const DeviceInfo& device();
    /// Pretends to be a device of that model and name (both `name`); nothing ends it but
    /// clearSimulation.
    static void simulateDevice(const std::string& name) { simulateDevice(name, name); }
    static void simulateDevice(const std::string& model, const std::string& name);
    static void clearSimulation();
    /// The simulated model, if any.
    [[nodiscard]] static std::optional<std::string> simulatedDevice();
    /// The renderer reports its context here.
    static void setGraphics(const GraphicsInfo& graphics);

    /// Parsers of the machine's files, public for tests.
    [[nodiscard]] static int parseMemTotalMegabytes(std::string_view meminfo);
    /// The first "model name" and "cpu MHz" of /proc/cpuinfo (empty and 0 when absent).
    [[nodiscard]] static std::pair<std::string, int> parseCpuInfo(std::string_view cpuinfo);
};

}  // namespace engine
