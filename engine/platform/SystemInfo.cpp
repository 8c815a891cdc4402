/*
 * Keeps one record of the real machine, read once on first use, and a second record that callers
 * see. A simulated device or a graphics report is stored beside them, and refresh then rebuilds
 * the visible record from the real one. The two kinds of report can therefore arrive in either
 * order. device() returns a reference to the visible record, so values seen through it change when
 * a later call refreshes it.
 */
#include "engine/platform/SystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <functional>
#include <iomanip>
#include <sstream>
#include <thread>

namespace engine {

namespace {

std::string readFile(const char* path) {
    // Reads to the end of the stream instead of asking for a size first, since files under /proc
    // report a size of 0. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    return text.str();
}

std::string trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

/// The machine id would identify the machine wherever the log goes; a salted hash does not.
std::string hashedMachineId() {
    std::string id = trim(readFile("/etc/machine-id"));
    if (id.empty()) id = trim(readFile("/var/lib/dbus/machine-id"));
    if (id.empty()) return "unknown";
    // FNV-1a, 64 bits: stable across runs and builds, unlike std::hash.
    uint64_t hash = 1469598103934665603ull;
    // The prefix is hashed before the id, so changing it would change the identifier of a machine.
    for (char c : "Vexlo device:" + id) {
        // Plain char may be signed; without the cast a byte above 127 would be sign-extended and
        // flip the upper bits of the hash too.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    std::ostringstream out;
    // Padding keeps the text at 16 digits even when the hash has leading zeros.
    out << std::hex << std::setw(16) << std::setfill('0') << hash;
    return out.str();
}

DeviceInfo detect() {
    DeviceInfo info;
    // Zeroed so that names.machine reads as an empty string below if uname fails.
    utsname names{};
    if (uname(&names) == 0) {
        info.deviceModel = std::string(names.sysname) + " " + names.machine;
        info.deviceName = names.nodename;
    }
    info.deviceUniqueIdentifier = hashedMachineId();
    const auto [cpuName, mhz] = SystemInfo::parseCpuInfo(readFile("/proc/cpuinfo"));
    info.processorType = cpuName.empty() ? (names.machine[0] ? names.machine : "unknown") : cpuName;
    info.processorFrequency = mhz;
    // The standard library may return 0 here when it cannot tell the count.
    info.processorCount = static_cast<int>(std::thread::hardware_concurrency());
    info.systemMemorySize = SystemInfo::parseMemTotalMegabytes(readFile("/proc/meminfo"));
    return info;
}

// The order of the members matters: shown is copied from machine, so machine must be declared, and
// so initialised, first.
struct State {
    DeviceInfo machine = detect();
    DeviceInfo shown = machine;
    std::optional<std::string> simulated;
    std::string simulatedName;
    std::optional<GraphicsInfo> graphics;
    void refresh() {
        // Starting again from the machine's values is what brings the real model and name back
        // after clearSimulation.
        shown = machine;
        if (simulated) {
            shown.deviceModel = *simulated;
            shown.deviceName = simulatedName;
        }
        if (graphics) {
            shown.graphicsDeviceName = graphics->deviceName;
            shown.graphicsDeviceType = graphics->deviceType;
            shown.graphicsMemorySize = graphics->memorySize;
            shown.graphicsShaderLevel = graphics->shaderLevel;
            shown.maxTextureSize = graphics->maxTextureSize;
        }
    }
};

State& state() {
    static State s;
    return s;
}

// Parsing stops at the first character that is no digit, so " 3400.123" gives 3400. Text without a
// leading number, or a number too large for int, leaves 0.
int leadingInteger(std::string_view text) {
    const std::string trimmed = trim(text);
    int value = 0;
    std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    return value;
}

}  // namespace

std::string_view graphicsDeviceTypeName(GraphicsDeviceType type) {
    switch (type) {
        case GraphicsDeviceType::OpenGLCore: return "OpenGLCore";
        case GraphicsDeviceType::OpenGLES3: return "OpenGLES3";
        case GraphicsDeviceType::Vulkan: return "Vulkan";
        case GraphicsDeviceType::Null: break;
    }
    return "Null";
}

const DeviceInfo& SystemInfo::device() { return state().shown; }

void SystemInfo::simulateDevice(const std::string& model, const std::string& name) {
    state().simulated = model;
    state().simulatedName = name;
    state().refresh();
}

void SystemInfo::clearSimulation() {
    state().simulated.reset();
    state().refresh();
}

std::optional<std::string> SystemInfo::simulatedDevice() { return state().simulated; }

void SystemInfo::setGraphics(const GraphicsInfo& graphics) {
    state().graphics = graphics;
    state().refresh();
}

int SystemInfo::parseMemTotalMegabytes(std::string_view meminfo) {
    const size_t at = meminfo.find("MemTotal:");
    if (at == std::string_view::npos) return 0;
    // 9 is the length of "MemTotal:". Without a newline the computed length is huge, and substr
    // cuts it to the end of the text.
    const int kilobytes = leadingInteger(meminfo.substr(at + 9, meminfo.find('\n', at) - at - 9));
    // Rounds down: "16316412 kB" gives 15933.
    return kilobytes / 1024;
}

std::pair<std::string, int> SystemInfo::parseCpuInfo(std::string_view cpuinfo) {
    std::string model;
    int mhz = 0;
    size_t start = 0;
    while (start < cpuinfo.size()) {
        size_t end = cpuinfo.find('\n', start);
        if (end == std::string_view::npos) end = cpuinfo.size();
        const std::string_view line = cpuinfo.substr(start, end - start);
        if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
            const std::string key = trim(line.substr(0, colon));
            // The file repeats these keys for each logical processor; the empty and zero checks
            // keep the first value found.
            if (key == "model name" && model.empty()) model = trim(line.substr(colon + 1));
            if (key == "cpu MHz" && mhz == 0) mhz = leadingInteger(line.substr(colon + 1));
        }
        start = end + 1;
    }
    return {model, mhz};
}

}  // namespace engine
