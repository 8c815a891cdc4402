#pragma once
// The title screen's sound and vibration switches. They show the saved record's `sound` and
// `disableHaptic`, and a flip writes the record, applies it at once (the same way the saved
// switches apply at start-up) and saves the game, so the choice holds on the next launch.
// A switch that is off shows dimmed. The switches belong to the title screen: they hide when the
// match starts (GAME_STARTED) and come back with the next level load.

#include "core/Event.h"
#include "core/EventSubscriptions.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "persistence/BaseDataSO.h"

namespace game {

class SettingsSwitches : public engine::Component {
public:
    /// Opacity of a switch's graphics while it is off.
    static constexpr float kOffAlpha = 0.4f;

    engine::Ref<Vexlo::BaseDataSO> _record;
    engine::Ref<engine::Toggle> _soundToggle;
    engine::Ref<engine::Toggle> _vibrationToggle;

    SettingsSwitches();
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    /// Flips as a tap on the switch does.
    void setSound(bool on);
    void setVibration(bool on);

private:
    using Signal = Vexlo::Event<engine::Object*>;
    void onGameStarted(engine::Object* sender, Signal& e);
    void onLevelLoaded(engine::Object* sender, Signal& e);
    void showSwitches(bool show);
    void showRecord();
    static void dim(engine::Toggle* toggle);
    void save();

    Vexlo::EventSubscriptions _subscriptions;

public:
    ENGINE_REFLECT(SettingsSwitches, "SettingsSwitches", engine::Component, _record, _soundToggle, _vibrationToggle)
};

}  // namespace game
