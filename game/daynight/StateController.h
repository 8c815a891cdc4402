#pragma once
// The day and night phase timer of a match and its screen elements: the timer fills, the
// players-left display, and the pop-in of each phase's element. Day: no fighting, pick-ups out.
// Night: fighting, power-ups out, and at its end the bot elimination.

#include <optional>

#include "core/Event.h"
#include "core/EventSubscriptions.h"
#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/runtime/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/daynight/NightController.h"
#include "game/look/WeatherController.h"


class StateController : public engine::Component {
public:
    /// The current phase.
    bool isDay = true;
    /// Players at the start of the match: the bots plus the player.
    int maxEnemy = 0;

    StateController();
    void onEnable() override;
    void onDisable() override;
    /// Shows the full count from the level's first frame, before the match starts.
    void start() override;

    void startDay();
    void startNight();

    /// True once the match has ended; no phase starts until the next level load.
    [[nodiscard]] bool gameStopped() const { return _gameStopped; }
    [[nodiscard]] bool phaseRunning() const { return _day.isRunning() || _night.isRunning(); }

    /// The localization key of the players-left label; the count follows on its own line.
    static constexpr const char* kPlayersKey = "Players";
    /// Seconds the phase element waits, then grows for.
    static constexpr float kPopInDelay = 1.0f;
    static constexpr float kPopInDuration = 0.5f;

private:
    using Signal = Vexlo::Event<engine::Object*>;
    void initialize(engine::Object* sender, Signal& e);
    void gameStoped(engine::Object* sender, Signal& e);
    void resetGame(engine::Object* sender, Signal& e);

    engine::Task phaseTimer(bool day);
    void popIn(engine::SceneObject* element, engine::Transform* grower, std::optional<engine::Vector3>& authoredScale);
    void stopTimers();
    void showPlayerCount(bool show);
    void sendSignal(const char* eventName);
    void sendCanFight(bool canFight);

    engine::Ref<NightController> _nightController;
    float _dayDuration = 30.0f;
    float _nightDuration = 30.0f;
    engine::Ref<engine::Image> _dayTimerImage;
    engine::Ref<engine::Image> _nightTimerImage;
    engine::Ref<engine::Text> _dayTimerText;
    engine::Ref<engine::Text> _nightTimerText;
    engine::Ref<engine::Text> _playerCountText;
    engine::Ref<engine::SceneObject> _dayTimeUI;
    engine::Ref<engine::SceneObject> _nightTimeUI;
    engine::Color _nightColor;
    engine::Color _dayColor;
    engine::Ref<engine::Transform> _dayTimeUITransform;
    engine::Ref<engine::Transform> _nightTimeUITransform;
    engine::Ref<engine::Transform> _fromTransform;
    engine::Vector3 _fromScaleVector{0.0f};
    engine::Ref<WeatherController> _weatherController;
    float _time = 0.0f;

    engine::TaskHandle _day;
    engine::TaskHandle _night;
    bool _gameStopped = false;
    // The scales the phase elements grow back to, taken the first time each pops in.
    std::optional<engine::Vector3> _dayTimeUIScale;
    std::optional<engine::Vector3> _nightTimeUIScale;

    Vexlo::EventSubscriptions _subscriptions;

public:
    ENGINE_REFLECT(StateController, "StateController", engine::Component, isDay, _nightController, _dayDuration,
                   _nightDuration, _dayTimerImage, _nightTimerImage, _dayTimerText, _nightTimerText, _playerCountText,
                   _dayTimeUI, _nightTimeUI, _nightColor, _dayColor, _dayTimeUITransform, _nightTimeUITransform,
                   _fromTransform, _fromScaleVector, _weatherController, maxEnemy, _time)
};
