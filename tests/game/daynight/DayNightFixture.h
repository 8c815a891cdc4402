#pragma once
// A "State" object with its two controllers and the screen elements they drive, bots tagged
// "Enemy", a player tagged "Player", and a recorder of the game's events.

#include <memory>
#include <string>
#include <vector>

#include "core/Event.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/daynight/NightController.h"
#include "game/daynight/PowerUpSpawner.h"
#include "game/daynight/StateController.h"
#include "tests/support/EngineFixture.h"

namespace daynight_test {

/// Records the game's events as "NAME" (CAN_FIGHT as "CAN_FIGHT true/false").
class EventRecorder : public engine::Component {
public:
    std::vector<std::string> events;
    std::vector<engine::Transform*> goAroundTargets;
    void listen();
    [[nodiscard]] size_t count(const std::string& name) const;

private:
    void onSignal(engine::Object*, Vexlo::Event<engine::Object*>& e) { events.push_back(e.eventName()); }
    void onCanFight(engine::Object*, Vexlo::Event<bool>& e) {
        events.push_back(e.eventName() + (e.data() ? " true" : " false"));
    }
    void onGoAround(engine::Object*, Vexlo::Event<engine::Transform*>& e) {
        events.push_back(e.eventName());
        goAroundTargets.push_back(e.data());
    }
};

struct StateSetup {
    int totalEnemy = 9;
    int wantedMinEnemy = 5;
    float dayDuration = 1.0f;
    float nightDuration = 1.0f;
    engine::Vector3 fromScale{0.25f, 0.25f, 0.25f};
};

class DayNightFixture : public testing_support::EngineFixture {
protected:
    static constexpr float kDt = 0.25f;  // exact in binary, so frame counts are exact

    void SetUp() override;
    void TearDown() override;

    /// Builds the "State" object inactive, sets its fields, then wakes it (as a document does).
    void buildState(const StateSetup& setup = {});
    engine::SceneObject& addBot(const engine::Vector3& at);
    void addBots(int count);
    engine::SceneObject& addPlayer(const engine::Vector3& at = {});
    /// A template of one tagged object, rotated by `yawDegrees`.
    const engine::Prefab& powerUpTemplate(const std::string& name, float yawDegrees = 0.0f);
    PowerUpSpawner& addSpawner(const engine::Vector3& at, const std::vector<const engine::Prefab*>& templates);

    void send(const char* eventName);
    void sendEnemyKilled(engine::SceneObject* bot);
    /// Sends GAME_STARTED inside a frame's time (after a step, so the frame time is kDt).
    void startMatch();
    /// Steps frames of kDt until `done` or `limit` frames; returns the frames stepped.
    template <class Done>
    int stepUntil(Done done, int limit = 400) {
        int frames = 0;
        while (!done() && frames < limit) {
            step(1, kDt);
            ++frames;
        }
        return frames;
    }
    [[nodiscard]] int livingBots();

    StateController* state = nullptr;
    NightController* night = nullptr;
    EventRecorder* recorder = nullptr;
    engine::SceneObject* stateObject = nullptr;
    engine::Image* dayTimer = nullptr;
    engine::Image* nightTimer = nullptr;
    engine::Text* playerCount = nullptr;
    engine::SceneObject* dayUI = nullptr;
    engine::SceneObject* nightUI = nullptr;
    std::vector<engine::SceneObject*> bots;
    engine::SceneObject* player = nullptr;

private:
    std::vector<std::unique_ptr<engine::Prefab>> _templates;
};

}  // namespace daynight_test
