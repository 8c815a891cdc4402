/*
 * Passes rumble requests to a replaceable output, by default one that drives SDL controllers. That
 * output starts SDL's controller subsystem at its first rumble, then looks for controllers and
 * sets their motors on each call.
 */
#include "engine/platform/GamepadRumble.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

class SdlRumbleOutput final : public RumbleOutput {
public:
    ~SdlRumbleOutput() override {
        if (!_initialised) return;
        // Handles are closed before the subsystem behind them shuts down.
        for (SDL_GameController* controller : _controllers) SDL_GameControllerClose(controller);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    void rumble(float low, float high, uint32_t milliseconds) override {
        if (!_initialised) {
            // Marks the attempt, not its success, so a failed start is not repeated at every
            // rumble.
            _initialised = true;
            _available = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        }
        if (!_available) return;
        openControllers();
        // Clamping comes before the cast because a value beyond 16 bits would wrap. 0.5 scales to
        // 32767.5 and rounds to 32768, while 1.5 is clamped and gives 65535.
        const auto motor = [](float v) { return static_cast<Uint16>(std::lround(std::clamp(v, 0.0f, 1.0f) * 0xFFFF)); };
        for (SDL_GameController* controller : _controllers)
            SDL_GameControllerRumble(controller, motor(low), motor(high), milliseconds);
    }

private:
    // Runs at each rumble, so controllers plugged in since the last one join the list.
    void openControllers() {
        SDL_GameControllerUpdate();
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i)) continue;
            SDL_GameController* controller = SDL_GameControllerOpen(i);  // the same handle when already open
            if (controller && std::find(_controllers.begin(), _controllers.end(), controller) == _controllers.end())
                _controllers.push_back(controller);
        }
    }

    bool _initialised = false;
    bool _available = false;
    std::vector<SDL_GameController*> _controllers;
};

std::shared_ptr<RumbleOutput>& output() {
    static std::shared_ptr<RumbleOutput> instance;
    return instance;
}

}  // namespace

void GamepadRumble::rumble(float low, float high, uint32_t milliseconds) {
    // Also applies after setOutput was given null, which brings back the SDL output.
    if (!output()) output() = std::make_shared<SdlRumbleOutput>();
    output()->rumble(low, high, milliseconds);
}

void GamepadRumble::setOutput(std::shared_ptr<RumbleOutput> rumbleOutput) { output() = std::move(rumbleOutput); }

}  // namespace engine
