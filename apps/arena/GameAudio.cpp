#include "apps/arena/GameAudio.h"

#include <cstdio>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/scene/SceneObject.h"
#include "game/feedback/GameFeedback.h"

namespace arena {

void startGameAudio(const std::string& audioOut) {
    engine::AudioSystem& audio = engine::AudioSystem::current();
    if (audioOut.empty()) {
        (void)audio.useDefaultDevice();
    } else {
        auto output = std::make_unique<engine::VirtualAudioBackend>();
        output->startCapture();
        audio.setBackend(std::move(output));
    }
    engine::SceneObject::create("GameFeedback").addComponent<game::GameFeedback>();
}

bool finishGameAudio(const std::string& audioOut) {
    if (audioOut.empty()) return true;
    engine::VirtualAudioBackend* output = engine::AudioSystem::current().virtualBackend();
    if (output && output->writeCapture(audioOut)) return true;
    std::fprintf(stderr, "arena: cannot write the sound to '%s'\n", audioOut.c_str());
    return false;
}

}  // namespace arena
