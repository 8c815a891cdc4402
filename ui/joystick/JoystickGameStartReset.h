#pragma once
// Resets the floating joystick control on its object when the match starts (GAME_STARTED), so a
// finger still down from the tutorial's touch does not steer the player.

#include "core/Event.h"
#include "core/EventSubscriptions.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/FloatingJoystick.h"

class JoystickGameStartReset : public engine::Component {
public:
    JoystickGameStartReset();
    void onEnable() override;
    void onDisable() override;
    void onGameStarted(engine::Object* sender, Vexlo::Event<engine::Object*>& e);

private:
    Vexlo::EventSubscriptions _subscriptions;

public:
    ENGINE_REFLECT(JoystickGameStartReset, "JoystickGameStartReset", engine::Component)
};
