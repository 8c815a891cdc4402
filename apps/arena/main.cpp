// The arena game: boots the engine, loads the start scene and runs the main loop.

#include <csignal>
#include <cstdio>
#include <memory>

#include "apps/arena/ArenaOptions.h"
#include "apps/arena/StartScene.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/DataFolder.h"

namespace {
volatile std::sig_atomic_t g_interrupted = 0;
void onInterrupt(int) { g_interrupted = 1; }
}  // namespace

int main(int argc, char** argv) {
    const arena::ParseResult parsed = arena::parseArenaOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "arena: %s\n%s", parsed.error.c_str(), arena::arenaUsage().c_str());
        return 2;
    }
    const arena::ArenaOptions& options = parsed.options;
    if (options.help) {
        std::fputs(arena::arenaUsage().c_str(), stdout);
        return 0;
    }

    std::shared_ptr<engine::FileLogSink> fileLog;
    if (!options.logFile.empty()) {
        fileLog = std::make_shared<engine::FileLogSink>(options.logFile);
        if (!fileLog->isOpen()) {
            std::fprintf(stderr, "arena: cannot open the log file '%s': %s\n", options.logFile.c_str(),
                         fileLog->openError().c_str());
            return 1;
        }
        engine::Log::addSink(fileLog);
    }
    if (options.seed) engine::Random::seed(*options.seed);
    if (!options.dataDir.empty()) engine::DataFolder::setOverride(options.dataDir);
    if (!options.headless) engine::Log::info("[Arena] No renderer yet: running headless.");

    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    {
        engine::Engine engine;
        try {
            arena::loadStartScene(engine.world());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "arena: cannot load the start scene: %s\n", e.what());
            return 1;
        }
        const int frames = options.frames.value_or(-1);
        if (options.headless && options.frames) {
            // Headless runs with a frame count are simulations: as fast as possible, 60 Hz steps.
            for (int i = 0; i < frames && !g_interrupted; ++i) engine.step(1.0f / 60.0f);
        } else {
            engine.addSystem(engine::FramePhase::Input, [] {
                if (g_interrupted) engine::Application::quit();
            });
            engine.run(frames);
        }
        engine.quit();
        engine::AssetDatabase::unloadAll();  // data assets are disabled when the run ends
    }
    if (fileLog) engine::Log::removeSink(fileLog);
    return 0;
}
