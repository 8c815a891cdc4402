#include "ui/joystick/JoystickGameStartReset.h"

#include "core/EventNames.h"
#include "core/VexloExtensions.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/SceneObject.h"

namespace {
Vexlo::EventHandler<engine::Object*> handlerOf(JoystickGameStartReset* self) {
    return {self, &JoystickGameStartReset::onGameStarted};
}
}  // namespace

void JoystickGameStartReset::onEnable() {
    Vexlo::VexloExtensions::addListener<engine::Object*>(*this, Vexlo::Events::GAME_STARTED, handlerOf(this));
}

void JoystickGameStartReset::onDisable() {
    Vexlo::VexloExtensions::removeListener<engine::Object*>(*this, Vexlo::Events::GAME_STARTED, handlerOf(this));
}

void JoystickGameStartReset::onGameStarted(engine::Object* /*sender*/, Vexlo::Event<engine::Object*>& /*e*/) {
    if (auto* control = sceneObject().getComponent<engine::FloatingJoystick>()) control->resetInput();
}

ENGINE_REFLECT_DEFINE(JoystickGameStartReset)
