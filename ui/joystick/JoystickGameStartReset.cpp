/*
 * Binds the handler once, in the constructor, and keeps it subscribed only from enable to disable,
 * so a match start resets the control only while this component is enabled.
 */
#include "ui/joystick/JoystickGameStartReset.h"

#include "core/EventNames.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/SceneObject.h"

JoystickGameStartReset::JoystickGameStartReset() {
    _subscriptions.on(Vexlo::Events::GAME_STARTED, this, &JoystickGameStartReset::onGameStarted);
}

void JoystickGameStartReset::onEnable() { _subscriptions.subscribe(*this); }

void JoystickGameStartReset::onDisable() { _subscriptions.unsubscribe(); }

void JoystickGameStartReset::onGameStarted(engine::Object* /*sender*/, Vexlo::Event<engine::Object*>& /*e*/) {
    // An object without the control is left alone.
    if (auto* control = sceneObject().getComponent<engine::FloatingJoystick>()) control->resetInput();
}

ENGINE_REFLECT_DEFINE(JoystickGameStartReset)
