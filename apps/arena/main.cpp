// The arena game: boots the engine, loads the start scene and runs the main loop.

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>

#include "apps/arena/ArenaOptions.h"
#include "apps/arena/GameAudio.h"
#include "apps/arena/GameDisplay.h"
#include "apps/arena/PlaySession.h"
#include "apps/arena/Simulation.h"
#include "apps/arena/StartScene.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/SystemLocale.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/DataFolder.h"
#include "ui/popup/BackAction.h"

namespace {
volatile std::sig_atomic_t g_interrupted = 0;
void onInterrupt(int) { g_interrupted = 1; }

/// --simulate: the table per level on stdout; 1 when a match could not be played.
int simulate(const arena::ArenaOptions& options) {
    arena::SimulationPlan plan;
    plan.matchesPerLevel = *options.simulate;
    plan.levels = options.levels.value_or(1);
    plan.firstLevel = options.level.value_or(1);
    plan.firstSeed = options.seed.value_or(1);
    plan.jobs = options.jobs;
    std::vector<std::string> failures;
    const auto summaries = arena::runSimulation(plan, failures);
    std::fputs(arena::formatTable(summaries).c_str(), stdout);
    for (const std::string& failure : failures) std::fprintf(stderr, "arena: match not played: %s\n", failure.c_str());
    return failures.empty() ? 0 : 1;
}

/// --autoplay and --replay: one line per finished level on stdout. A replay shows in the window
/// unless --headless; autoplay always runs headless, as fast as it can.
int play(const arena::ArenaOptions& options) {
    std::unique_ptr<engine::Window> window;  // outlives the run's engine
    if (!options.replayFile.empty() || !options.screenshotFile.empty())
        if (auto exitStatus = arena::openDisplay(options, window)) return *exitStatus;
    arena::PlayPlan plan;
    if (!options.replayFile.empty()) {
        try {
            plan = arena::planFromRecording(engine::InputRecording::load(options.replayFile), options.replayFile);
        } catch (const engine::InputRecordingError& e) {
            std::fprintf(stderr, "arena: cannot replay: %s\n", e.what());
            return 1;
        }
    } else {
        plan.autoplay = true;
        plan.levels = options.levels.value_or(1);
        plan.startLevel = options.level;
        plan.seed = options.seed.value_or(0);
    }
    if (options.frames) plan.frameLimit = options.frames;
    if (options.seconds) plan.frameLimit = *options.seconds * 60;
    plan.recordFile = options.recordFile;
    plan.audioOut = options.audioOut;
    if (window) plan.onEngineReady = [&window](engine::Engine& engine) { window->attach(engine, false); };
    int status = 0;
    if (!options.screenshotFile.empty())
        plan.onLastFrame = [&](engine::Engine&) {
            if (!arena::writeScreenshot(options.screenshotFile)) status = 1;
        };
    try {
        auto print = [](const autoplay::MatchResult& result) {
            std::printf("%s\n", result.toLine().c_str());
            std::fflush(stdout);
        };
        const arena::PlayOutcome outcome = arena::runPlay(plan, print, [&window] {
            return g_interrupted != 0 || (window && window->closeRequested());
        });
        if (outcome.unfinished) print(*outcome.unfinished);
        if (!outcome.soundWritten) return 1;
    } catch (const engine::InputRecordingError& e) {
        std::fprintf(stderr, "arena: cannot record: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "arena: cannot load the start scene: %s\n", e.what());
        return 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a write fails (and is reported like any failed write) instead of
    // ending the process half-way through a line.
    std::signal(SIGXFSZ, SIG_IGN);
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
    if (!options.lang.empty()) (void)engine::SystemLocale::setOverride(options.lang);  // checked by the parser
    if (!options.device.empty()) engine::SystemInfo::simulateDevice(options.device);

    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    int status = 0;
    if (options.simulate) {
        status = simulate(options);
    } else if (options.autoplay || !options.replayFile.empty()) {
        status = play(options);
    } else {
        std::unique_ptr<engine::Window> window;  // outlives the engine: the renderer needs its context
        if (auto exitStatus = arena::openDisplay(options, window)) return *exitStatus;
        engine::Engine engine;
        try {
            arena::loadStartScene(engine.world());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "arena: cannot load the start scene: %s\n", e.what());
            return 1;
        }
        if (window) {
            window->attach(engine);
            Vexlo::PopupBackAction::install(engine);
        }
        arena::startGameAudio(options.audioOut);
        const int frames = options.seconds ? *options.seconds * 60 : options.frames.value_or(-1);
        if (!options.screenshotFile.empty()) {
            // Pictures step the game clock at 60 Hz, so frame N shows the same moment every time.
            // Only the last one is drawn: nothing drawn depends on earlier frames.
            const int last = std::max(1, frames);
            for (int i = 1; i <= last && !g_interrupted; ++i) {
                window->setDrawing(i == last);
                engine.step(1.0f / 60.0f);
            }
            if (!arena::writeScreenshot(options.screenshotFile)) status = 1;
        } else if (!window && frames >= 0) {
            // Headless runs with a frame count are simulations: as fast as possible, 60 Hz steps.
            for (int i = 0; i < frames && !g_interrupted; ++i) engine.step(1.0f / 60.0f);
        } else {
            engine.addSystem(engine::FramePhase::Input, [] {
                if (g_interrupted) engine::Application::quit();
            });
            engine.run(frames);
        }
        if (!arena::finishGameAudio(options.audioOut)) status = 1;
        engine.quit();
        engine::AssetDatabase::unloadAll();  // data assets are disabled when the run ends
    }
    if (fileLog) engine::Log::removeSink(fileLog);
    return status;
}
