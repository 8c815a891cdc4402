/*
 * Runs a match as a chain of tasks: starting a phase sets its display, weather and events and
 * launches phaseTimer(), which at its end starts the opposite phase. The match start sets the
 * chain going with a day; a level's end breaks it through `_gameStopped` and stopTimers(). A level
 * load clears the flag but starts no phase, so the timers wait for the next match start.
 */
#include "game/daynight/StateController.h"

#include <string>

#include "core/VexloExtensions.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "game/daynight/NightController.h"
#include "game/shared/Events.h"
#include "localization/Localization.h"

using Vexlo::VexloExtensions;

namespace {

void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}
}  // namespace

StateController::StateController() {
    _subscriptions.on(Events::GAME_STARTED, this, &StateController::initialize)
        .on(Events::LEVEL_FAILED, this, &StateController::gameStoped)
        .on(Events::LEVEL_COMPLETED, this, &StateController::gameStoped)
        .on(Events::LEVEL_LOADED, this, &StateController::resetGame);
}

void StateController::onEnable() { _subscriptions.subscribe(*this); }

void StateController::onDisable() { _subscriptions.unsubscribe(); }

void StateController::start() {
    // Must come before showPlayerCount(), which prints maxEnemy as the total: 19 bots give
    // "20/20".
    maxEnemy = (_nightController ? _nightController->totalEnemy : 0) + 1;
    showPlayerCount(true);
}

void StateController::initialize(engine::Object*, Signal&) {
    maxEnemy = (_nightController ? _nightController->totalEnemy : 0) + 1;
    // startDay() returns at once while `_gameStopped` is set, so after an ended match this relies
    // on resetGame() having cleared the flag at the level load.
    startDay();
    isDay = true;
    _gameStopped = false;
}

void StateController::startDay() {
    if (_gameStopped) return;
    showPlayerCount(true);
    isDay = true;
    if (_weatherController) _weatherController->changeWeather(true);
    popIn(_dayTimeUI.get(), _dayTimeUITransform.get(), _dayTimeUIScale);
    _day = engine::startTask(*this, phaseTimer(true));
    if (_nightController) _nightController->deletePowerUps();
    sendSignal(Events::SPAWN_COLLECTABLES);
    sendCanFight(false);
}

void StateController::startNight() {
    if (_gameStopped) return;
    showPlayerCount(false);
    isDay = false;
    if (_weatherController) _weatherController->changeWeather(false);
    popIn(_nightTimeUI.get(), _nightTimeUITransform.get(), _nightTimeUIScale);
    _night = engine::startTask(*this, phaseTimer(false));
    if (_nightController) {
        _nightController->spawnPowerUps();
        _nightController->checkEnemyCount();
    }
    sendCanFight(true);
    sendSignal(Events::CLOSE_COLLECTABLES);
}

void StateController::showPlayerCount(bool show) {
    if (!_playerCountText) return;
    if (show) {
        const int total = (_nightController ? _nightController->totalEnemy : 0) + 1;
        // The first number follows the eliminations while maxEnemy stays: 19 bots cut to 10 show
        // as "11/20".
        _playerCountText->text = Vexlo::Localization::localized(kPlayersKey) + "\n" + std::to_string(total) + "/" +
                                 std::to_string(maxEnemy);
    }
    _playerCountText->sceneObject().setActive(show);
}

void StateController::popIn(engine::SceneObject* element, engine::Transform* grower,
                            std::optional<engine::Vector3>& authoredScale) {
    if (element) element->setActive(true);
    if (!grower) return;
    // Taken only once, because a later pop-in may find the transform still small from a tween cut
    // short, and that size would become the new target.
    if (!authoredScale) authoredScale = grower->localScale();
    // Start small at once, so the element does not show at full size during the delay.
    engine::TweenManager::current().killTweensOf(grower);
    grower->setLocalScale(_fromScaleVector);
    engine::Tweens::scale(*grower, *authoredScale, kPopInDuration).setDelay(kPopInDelay);
}

engine::Task StateController::phaseTimer(bool day) {
    const float duration = day ? _dayDuration : _nightDuration;
    const engine::Ref<engine::Image> timerImage = day ? _dayTimerImage : _nightTimerImage;
    const engine::Ref<engine::SceneObject> element = day ? _dayTimeUI : _nightTimeUI;
    float time = duration;
    bool timeUp = false;
    for (;;) {
        // A stopped match ends the task here: the next phase start does nothing then.
        if (timeUp || _gameStopped) {
            // The finished task hands over to a new one and ends, so each phase has its own handle
            // for stopTimers().
            if (day)
                startNight();
            else
                startDay();
            co_return;
        }
        // The last step may take `time` below zero; the next pass then goes to the other branch,
        // which closes the phase.
        if (time >= 0.0f) {
            time -= engine::Time::deltaTime();
            // The image fills up as time runs out: with 20 of 30 seconds left it stands at 1 -
            // 20/30, about 0.33.
            if (timerImage) timerImage->setFillAmount(1.0f - time / duration);
        } else {
            timeUp = true;
            setActive(element, false);
            if (timerImage) timerImage->setFillAmount(0.0f);
            // The elimination runs one pass before startDay(), so the count the new day shows is
            // already the lowered one.
            if (!day && _nightController) _nightController->killEnemy();
        }
        co_await engine::endOfFrame();
    }
}

void StateController::stopTimers() {
    _day.stop();
    _night.stop();
}

void StateController::resetGame(engine::Object*, Signal&) {
    stopTimers();
    isDay = true;
    _gameStopped = false;
    if (_weatherController) _weatherController->resetDay();
}

void StateController::gameStoped(engine::Object*, Signal&) {
    // Stopping the tasks is not enough, since startDay() and startNight() are public; the flag
    // makes such calls do nothing.
    _gameStopped = true;
    stopTimers();
    setActive(_dayTimeUI, false);
    setActive(_nightTimeUI, false);
}

void StateController::sendSignal(const char* eventName) {
    Vexlo::Event<engine::Object*> e(eventName, this);
    VexloExtensions::dispatchEvent<engine::Object*>(engine::Ref<engine::Component>(this), e);
}

void StateController::sendCanFight(bool canFight) {
    Vexlo::Event<bool> e(Events::CAN_FIGHT, canFight);
    VexloExtensions::dispatchEvent<bool>(engine::Ref<engine::Component>(this), e);
}

ENGINE_REFLECT_DEFINE(StateController)
