#include "engine/render/Light.h"

#include "engine/runtime/Engine.h"

namespace engine {

namespace {
struct RenderSettingsState {
    Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
};
}  // namespace

Color RenderSettings::ambientLight() { return Engine::current().service<RenderSettingsState>().ambientLight; }

void RenderSettings::setAmbientLight(const Color& color) {
    Engine::current().service<RenderSettingsState>().ambientLight = color;
}

}  // namespace engine
