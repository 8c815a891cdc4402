#pragma once
// Shared set-up of the fuzz targets: a scratch folder for the files a target reads, and an
// engine that lives for the whole fuzzing run.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"

namespace fuzz_support {

/// A folder of its own for this process, made once.
inline const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("vexlo-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

inline void writeFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
}

/// The engine of the run, with the console log off (findings are what matters, not log lines).
inline engine::Engine& sharedEngine() {
    static std::unique_ptr<engine::Engine> instance = [] {
        engine::Log::setConsoleEnabled(false);
        return std::make_unique<engine::Engine>();
    }();
    return *instance;
}

}  // namespace fuzz_support
