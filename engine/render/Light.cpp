/*
 * Keeps the scene-wide ambient, fog and rim light values in one record that the current engine
 * holds as a service, and registers the light component for reflection. Each static accessor looks
 * the record up again through Engine::current(), so it reads or writes the engine that is current
 * at the moment of the call. Colours and distances are stored exactly as given.
 */
#include "engine/render/Light.h"

#include "engine/reflect/ReflectDefine.h"
#include "engine/runtime/Engine.h"

namespace engine {

namespace {
struct RenderSettingsState {
    Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStart = 0.0f;
    float fogEnd = 300.0f;
    Color rimLight{0.0f, 0.0f, 0.0f, 1.0f};
};

RenderSettingsState& settings() { return Engine::current().service<RenderSettingsState>(); }
}  // namespace

Color RenderSettings::ambientLight() { return Engine::current().service<RenderSettingsState>().ambientLight; }

void RenderSettings::setAmbientLight(const Color& color) {
    Engine::current().service<RenderSettingsState>().ambientLight = color;
}

bool RenderSettings::fog() { return settings().fog; }
void RenderSettings::setFog(bool enabled) { settings().fog = enabled; }
Color RenderSettings::fogColor() { return settings().fogColor; }
void RenderSettings::setFogColor(const Color& color) { settings().fogColor = color; }
float RenderSettings::fogStartDistance() { return settings().fogStart; }
// The two fog distances are independent: setting one neither checks nor moves the other.
void RenderSettings::setFogStartDistance(float distance) { settings().fogStart = distance; }
float RenderSettings::fogEndDistance() { return settings().fogEnd; }
void RenderSettings::setFogEndDistance(float distance) { settings().fogEnd = distance; }
Color RenderSettings::rimLight() { return settings().rimLight; }
void RenderSettings::setRimLight(const Color& color) { settings().rimLight = color; }

}  // namespace engine

ENGINE_REFLECT_DEFINE(engine::Light)
