/*
 * Turns level events into screen changes for the scheduled actions. Loading a level announces
 * INGAME, and winning or losing both announce ENDGAME through one handler. All paths, including
 * the MENU call in start(), meet in announce(), which copies the progress first and sends the
 * event second.
 */
#include "game/startup/ScreenAnnouncer.h"

#include "core/VexloConstants.h"
#include "core/VexloExtensions.h"
#include "engine/reflect/ReflectDefine.h"
#include "game/shared/Events.h"

ScreenAnnouncer::ScreenAnnouncer() {
    _subscriptions.on(Events::LEVEL_LOADED, this, &ScreenAnnouncer::onLevelLoaded)
        .on(Events::LEVEL_COMPLETED, this, &ScreenAnnouncer::onLevelEnded)
        .on(Events::LEVEL_FAILED, this, &ScreenAnnouncer::onLevelEnded);
}

void ScreenAnnouncer::onEnable() { _subscriptions.subscribe(*this); }

void ScreenAnnouncer::onDisable() { _subscriptions.unsubscribe(); }

void ScreenAnnouncer::onLevelLoaded(engine::Object*, Vexlo::Event<engine::Object*>&) { announce(Vexlo::JobScene::INGAME); }

void ScreenAnnouncer::onLevelEnded(engine::Object*, Vexlo::Event<engine::Object*>&) { announce(Vexlo::JobScene::ENDGAME); }

void ScreenAnnouncer::announce(Vexlo::JobScene scene) {
    // Copied before the dispatch, so that handlers of the event find the current level and play
    // time. If either reference is unset, the copy is skipped but the event is still sent.
    if (_actions && _dataSO) {
        _actions->dataSo.level = _dataSO->level;
        _actions->dataSo.initialPlayTime = _dataSO->initialPlayTime;
    }
    Vexlo::Event<Vexlo::JobScene> e(Vexlo::VexloConstants::Events::ON_JOB_SCENE_CHANGE, scene);
    Vexlo::VexloExtensions::dispatchEvent<Vexlo::JobScene>(engine::Ref<engine::Component>(this), e);
}

ENGINE_REFLECT_DEFINE(ScreenAnnouncer)
