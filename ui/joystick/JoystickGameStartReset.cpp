#include "ui/joystick/JoystickGameStartReset.h"

#include "core/VexloExtensions.h"
#include "engine/scene/SceneObject.h"
#include "game/shared/Events.h"

namespace {
Vexlo::EventHandler<engine::Object*> handlerOf(JoystickGameStartReset* self) {
    return {self, &JoystickGameStartReset::onGameStarted};
}
}  // namespace

void JoystickGameStartReset::onEnable() {
    Vexlo::VexloExtensions::addListener<engine::Object*>(*this, Events::GAME_STARTED, handlerOf(this));
}

void JoystickGameStartReset::onDisable() {
    Vexlo::VexloExtensions::removeListener<engine::Object*>(*this, Events::GAME_STARTED, handlerOf(this));
}

void JoystickGameStartReset::onGameStarted(engine::Object* /*sender*/, Vexlo::Event<engine::Object*>& /*e*/) {
    if (auto* control = sceneObject().getComponent<engine::FloatingJoystick>()) control->resetInput();
}
