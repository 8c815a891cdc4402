#include "apps/arena/GameAudio.h"

#include <cstdio>
#include <memory>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/scene/SceneObject.h"
#include "game/feedback/GameFeedback.h"
#include "persistence/BaseDataSO.h"

namespace arena {

namespace {
/// The saved record the start scene's database holds (its sound and haptic switches).
constexpr const char* kSavedRecordPath = "data/DataSO.asset.json";
}  // namespace

void startGameAudio(const std::string& audioOut, bool useDevice) {
    engine::AudioSystem& audio = engine::AudioSystem::current();
    if (audioOut.empty() && useDevice) {
        (void)audio.useDefaultDevice();
    } else {
        auto output = std::make_unique<engine::VirtualAudioBackend>();
        // Written as it is mixed, so a long run's sound never sits in memory; a file that cannot
        // be created is logged here and reported by finishGameAudio.
        if (!audioOut.empty()) (void)output->startCaptureToFile(audioOut);
        audio.setBackend(std::move(output));
    }
    auto& feedback = engine::SceneObject::create("GameFeedback").addComponent<game::GameFeedback>();
    // The save database has read the record while the start scene loaded.
    if (engine::AssetDatabase::isLoaded(kSavedRecordPath))
        feedback.setSavedRecord(&engine::AssetDatabase::load<Vexlo::BaseDataSO>(kSavedRecordPath));
}

bool finishGameAudio(const std::string& audioOut) {
    if (audioOut.empty()) return true;
    engine::VirtualAudioBackend* output = engine::AudioSystem::current().virtualBackend();
    if (output && output->capturing() && output->finishCaptureToFile()) return true;
    std::fprintf(stderr, "arena: cannot write the sound to '%s'\n", audioOut.c_str());
    return false;
}

}  // namespace arena
