/*
 * Turns a plan into one run of the game and collects what it produced. A plan comes filled in by
 * the caller or from planFromRecording, which reads back the same three properties that runPlay
 * writes into a recording, so a recorded run can be played again. runPlay seeds, loads the scene,
 * sets the level, picks an input source and then steps frames until a limit, the replay, the stop
 * callback or the level count ends the loop. Results flow from the MatchReport component into the
 * outcome, which outlives the engine.
 */
#include "apps/arena/PlaySession.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <memory>

#include "apps/arena/GameAudio.h"
#include "apps/arena/StartScene.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/input/RecordingInputSource.h"
#include "engine/input/ReplayInputSource.h"
#include "engine/input/ThumbInputSource.h"
#include "engine/platform/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/autoplay/AutoplayPilot.h"
#include "game/autoplay/MatchReport.h"
#include "persistence/BaseDataSO.h"
#include "persistence/BaseDatabase.h"

namespace arena {

namespace {

constexpr const char* kSeedProperty = "seed";
constexpr const char* kLevelProperty = "level";
constexpr const char* kLevelsProperty = "levels";

/// Where a right-handed player's thumb rests on a portrait phone: low and centred.
engine::ThumbInputSource::Settings thumbSettings() {
    // All values scale with the screen: at 1080 by 1920 the rest point is (540, 422.4), the reach
    // 108 and the speed 2160.
    engine::ThumbInputSource::Settings settings;
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    settings.restPoint = {width * 0.5f, height * 0.22f};
    settings.reach = 0.1f * std::min(width, height);
    settings.speed = 20.0f * settings.reach;
    return settings;
}

// Without a database, or with a record of another type, this does nothing and the saved level
// stays as it was.
void setSavedLevel(int level) {
    if (Vexlo::BaseDatabase* database = Vexlo::BaseDatabase::instance())
        if (auto* record = dynamic_cast<Vexlo::BaseDataSO*>(database->getDatabaseSO())) record->level = level;
}

// The whole text must be one number that fits T: "12" passes, while "", " 12", "12x" and an
// out-of-range value raise the error.
template <class T>
T readProperty(const engine::InputRecording& recording, const char* key, const std::string& source) {
    const std::string text = recording.property(key);
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw engine::InputRecordingError("'" + source + "' has no whole-number property '" + key + "'");
    return value;
}

}  // namespace

int frameLimitOf(const PlayPlan& plan) {
    if (plan.frameLimit) return *plan.frameLimit;
    // One level gives 1 * 1800 * 60 = 108000 frames. 20000 levels give 2160000000, more than a
    // 32-bit int holds, hence the 64-bit product and the clamp.
    const int64_t frames = int64_t{plan.levels} * kSecondsPerLevelCap * 60;
    return static_cast<int>(std::min<int64_t>(frames, std::numeric_limits<int>::max()));
}

PlayPlan planFromRecording(engine::InputRecording recording, const std::string& source) {
    PlayPlan plan;
    plan.seed = readProperty<uint64_t>(recording, kSeedProperty, source);
    plan.startLevel = readProperty<int>(recording, kLevelProperty, source);
    plan.levels = readProperty<int>(recording, kLevelsProperty, source);
    if (*plan.startLevel < 1 || plan.levels < 1)
        throw engine::InputRecordingError("'" + source + "' names no level to play");
    // Moved only after the properties have been read from it.
    plan.replay = std::move(recording);
    return plan;
}

PlayOutcome runPlay(const PlayPlan& plan, const std::function<void(const autoplay::MatchResult&)>& onResult,
                    const std::function<bool()>& stop) {
    PlayOutcome outcome;
    // Seeded before the engine exists, so that random draws made while the scene loads depend on
    // the plan's seed too.
    engine::Random::seed(plan.seed);
    {
        engine::Engine engine;
        loadStartScene(engine.world());
        // The level manager reads the saved level before the first frame: set it now.
        if (plan.startLevel) setSavedLevel(*plan.startLevel);
        // Read back after the override and before any frame, so a recording names the level the
        // run began with even when the plan left it open.
        const int firstLevel = autoplay::savedLevel();
        startGameAudio(plan.audioOut, false);

        engine::SceneObject& watcher = engine::SceneObject::create("Autoplay");
        // The report is held by reference for the whole run, so its object has to survive scene
        // changes.
        engine.world().dontDestroyOnLoad(watcher);
        auto& report = watcher.addComponent<autoplay::MatchReport>();

        std::shared_ptr<engine::InputSource> input;
        std::shared_ptr<engine::ReplayInputSource> replay;
        // A replay wins over autoplay when a plan asks for both; with neither, the source stays
        // null.
        if (plan.replay) {
            replay = std::make_shared<engine::ReplayInputSource>(*plan.replay);
            input = replay;
        } else if (plan.autoplay) {
            auto thumb = std::make_shared<engine::ThumbInputSource>(thumbSettings());
            watcher.addComponent<autoplay::AutoplayPilot>().setThumb(thumb);
            input = thumb;
        }
        std::shared_ptr<engine::RecordingInputSource> recorder;
        if (!plan.recordFile.empty()) {
            // Wraps whichever source was chosen, so a replay can itself be recorded.
            recorder = std::make_shared<engine::RecordingInputSource>(input);
            input = recorder;
        }
        engine::Input::setSource(input);
        if (plan.onEngineReady) plan.onEngineReady(engine);

        const int frameLimit = frameLimitOf(plan);
        size_t reported = 0;
        while (outcome.frames < frameLimit && !(replay && replay->finished()) && !(stop && stop())) {
            engine.step(kPlayStep);
            ++outcome.frames;
            // One step may add several results or none; `reported` counts those already passed on,
            // so each is delivered once and in order.
            for (; reported < report.results().size(); ++reported) {
                outcome.results.push_back(report.results()[reported]);
                if (onResult) onResult(outcome.results.back());
            }
            if (static_cast<int>(reported) >= plan.levels) break;
        }
        // Taken while the engine is alive, because the report belongs to its world.
        if (static_cast<int>(reported) < plan.levels) outcome.unfinished = report.snapshot();

        if (recorder) {
            engine::InputRecording& recording = recorder->recording();
            recording.setProperty(kSeedProperty, std::to_string(plan.seed));
            recording.setProperty(kLevelProperty, std::to_string(firstLevel));
            recording.setProperty(kLevelsProperty, std::to_string(plan.levels));
            recording.save(plan.recordFile);
        }
        outcome.soundWritten = finishGameAudio(plan.audioOut);
        if (plan.onLastFrame) plan.onLastFrame(engine);
        engine.quit();
        engine::AssetDatabase::unloadAll();  // data assets are disabled when the run ends
    }
    return outcome;
}

}  // namespace arena
