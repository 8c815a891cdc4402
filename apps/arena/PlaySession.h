#pragma once
// A headless run of the game at a fixed 60 Hz step, played by the autoplay pilot or by recorded
// input, that reports each finished level.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputRecording.h"
#include "game/autoplay/MatchResult.h"

namespace engine {
class Engine;
}

namespace arena {

inline constexpr float kPlayStep = 1.0f / 60.0f;
/// A run without a frame bound ends after this many game seconds per level all the same.
inline constexpr int kSecondsPerLevelCap = 30 * 60;

struct PlayPlan {
    bool autoplay = false;
    /// Ends the run after this many finished levels.
    int levels = 1;
    /// The saved level number to play first; none keeps the saved one.
    std::optional<int> startLevel;
    /// Frames to run at most; none: kSecondsPerLevelCap per level.
    std::optional<int> frameLimit;
    /// Input to play back; its frames bound the run.
    std::optional<engine::InputRecording> replay;
    /// Where to write the run's input; empty for none.
    std::string recordFile;
    /// Where to write the run's sound (a WAV file); empty: the run is silent.
    std::string audioOut;
    uint64_t seed = 0;
    /// Called once the engine and the input are set up, before the first frame (a window joins
    /// the run here).
    std::function<void(engine::Engine&)> onEngineReady;
    /// Called after the last frame, while the engine still runs (a picture of it is taken here).
    std::function<void(engine::Engine&)> onLastFrame;
};

struct PlayOutcome {
    std::vector<autoplay::MatchResult> results;
    /// The level in play when the run stopped before `levels` had finished.
    std::optional<autoplay::MatchResult> unfinished;
    int frames = 0;
    bool soundWritten = true;
};

/// Seeds the random source, boots an engine with the start scene and runs the plan. `onResult`
/// hears each finished level as it happens; `stop` is asked before every frame. Raises
/// engine::EngineError when the start scene cannot be loaded and InputRecordingError when the
/// recording cannot be written; `soundWritten` is false when the sound file could not be.
PlayOutcome runPlay(const PlayPlan& plan, const std::function<void(const autoplay::MatchResult&)>& onResult,
                    const std::function<bool()>& stop = {});

/// The frames the run may take: the plan's bound, else kSecondsPerLevelCap per level (at most
/// the largest int, so that many levels never wrap to a run of no frames).
[[nodiscard]] int frameLimitOf(const PlayPlan& plan);

/// The plan a recording asks for (its seed, first level and levels); raises
/// engine::InputRecordingError when a property is missing or not a number.
PlayPlan planFromRecording(engine::InputRecording recording, const std::string& source);

}  // namespace arena
