#include "game/startup/ScreenAnnouncer.h"

#include "core/VexloConstants.h"
#include "core/VexloExtensions.h"
#include "engine/reflect/ReflectDefine.h"
#include "game/shared/Events.h"

namespace {
Vexlo::EventHandler<engine::Object*> loadedHandler(ScreenAnnouncer* a) {
    return Vexlo::EventHandler<engine::Object*>(a, &ScreenAnnouncer::onLevelLoaded);
}
Vexlo::EventHandler<engine::Object*> endedHandler(ScreenAnnouncer* a) {
    return Vexlo::EventHandler<engine::Object*>(a, &ScreenAnnouncer::onLevelEnded);
}
}  // namespace

void ScreenAnnouncer::onEnable() {
    Vexlo::VexloExtensions::addListener<engine::Object*>(*this, Events::LEVEL_LOADED, loadedHandler(this));
    Vexlo::VexloExtensions::addListener<engine::Object*>(*this, Events::LEVEL_COMPLETED, endedHandler(this));
    Vexlo::VexloExtensions::addListener<engine::Object*>(*this, Events::LEVEL_FAILED, endedHandler(this));
}

void ScreenAnnouncer::onDisable() {
    Vexlo::VexloExtensions::removeListener<engine::Object*>(*this, Events::LEVEL_LOADED, loadedHandler(this));
    Vexlo::VexloExtensions::removeListener<engine::Object*>(*this, Events::LEVEL_COMPLETED, endedHandler(this));
    Vexlo::VexloExtensions::removeListener<engine::Object*>(*this, Events::LEVEL_FAILED, endedHandler(this));
}

void ScreenAnnouncer::onLevelLoaded(engine::Object*, Vexlo::Event<engine::Object*>&) { announce(Vexlo::JobScene::INGAME); }

void ScreenAnnouncer::onLevelEnded(engine::Object*, Vexlo::Event<engine::Object*>&) { announce(Vexlo::JobScene::ENDGAME); }

void ScreenAnnouncer::announce(Vexlo::JobScene scene) {
    if (_actions && _dataSO) {
        _actions->dataSo.level = _dataSO->level;
        _actions->dataSo.initialPlayTime = _dataSO->initialPlayTime;
    }
    Vexlo::Event<Vexlo::JobScene> e(Vexlo::VexloConstants::Events::ON_JOB_SCENE_CHANGE, scene);
    Vexlo::VexloExtensions::dispatchEvent<Vexlo::JobScene>(engine::Ref<engine::Component>(this), e);
}

ENGINE_REFLECT_DEFINE(ScreenAnnouncer)
