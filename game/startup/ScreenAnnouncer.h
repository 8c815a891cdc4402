#pragma once
// Tells the scheduled actions which screen the player is on, with the player's progress: the
// menu at start, in game when a level has loaded, the end of game when a level is won or lost.

#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "core/Event.h"
#include "core/EventSubscriptions.h"
#include "persistence/BaseDataSO.h"
#include "scheduling/TimeBasedActionManager.h"

class ScreenAnnouncer : public engine::Component {
public:
    engine::Ref<DataSO> _dataSO;
    engine::Ref<Vexlo::TimeBasedActionManager> _actions;

    ScreenAnnouncer();
    void onEnable() override;
    void onDisable() override;
    void start() override { announce(Vexlo::JobScene::MENU); }

    void onLevelLoaded(engine::Object* sender, Vexlo::Event<engine::Object*>& e);
    void onLevelEnded(engine::Object* sender, Vexlo::Event<engine::Object*>& e);
    /// Brings the manager's view of the player up to date, then sends ON_JOB_SCENE_CHANGE.
    void announce(Vexlo::JobScene scene);

private:
    Vexlo::EventSubscriptions _subscriptions;

public:
    ENGINE_REFLECT(ScreenAnnouncer, "ScreenAnnouncer", engine::Component, _dataSO, _actions)
};
