#include "game/autoplay/MatchReport.h"

#include <algorithm>

#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "game/daynight/LiveObjects.h"
#include "game/shared/Events.h"
#include "game/shared/IDamageable.h"
#include "persistence/BaseDataSO.h"
#include "persistence/BaseDatabase.h"

namespace autoplay {

MatchReport::MatchReport() {
    _subscriptions.on(Events::GAME_STARTED, this, &MatchReport::gameStarted)
        .on(Events::LEVEL_COMPLETED, this, &MatchReport::levelCompleted)
        .on(Events::LEVEL_FAILED, this, &MatchReport::levelFailed);
}

void MatchReport::onEnable() { _subscriptions.subscribe(*this); }

void MatchReport::onDisable() { _subscriptions.unsubscribe(); }

void MatchReport::gameStarted(engine::Object*, Vexlo::Event<engine::Object*>&) {
    _running = true;
    _startTime = engine::Time::timeAsDouble();
}

void MatchReport::levelCompleted(engine::Object*, Vexlo::Event<engine::Object*>&) { finish(true); }
void MatchReport::levelFailed(engine::Object*, Vexlo::Event<engine::Object*>&) { finish(false); }

void MatchReport::finish(bool completed) {
    // A dead player can be hit again and fail the level once more: only the first end counts.
    if (!_running) return;
    MatchResult result = snapshot();
    result.completed = completed;
    result.finished = true;
    _results.push_back(result);
    _running = false;
}

MatchResult MatchReport::snapshot() const {
    MatchResult result;
    result.level = savedLevel();
    result.finished = false;
    result.seconds = _running ? engine::Time::timeAsDouble() - _startTime : 0.0;
    result.botsLeft = botsLeft();
    result.health = playerHealth();
    return result;
}

int savedLevel() {
    Vexlo::BaseDatabase* database = Vexlo::BaseDatabase::instance();
    if (!database) return 0;
    const auto* record = dynamic_cast<const Vexlo::BaseDataSO*>(database->getDatabaseSO());
    return record ? record->level : 0;
}

int botsLeft() {
    int count = 0;
    // A bot under a level being replaced counts as gone, as it is by the end of the frame.
    for (engine::SceneObject* bot : engine::World::current().findObjectsWithTag("Enemy"))
        if (bot->activeInHierarchy() && !live_objects::isLeaving(*bot)) ++count;
    return count;
}

int playerHealth() {
    engine::SceneObject* player = engine::World::current().findWithTag("Player");
    if (!player) return 0;
    for (engine::Component* component : player->getComponents<engine::Component>())
        // A killing shot takes health below zero; the line says 0 for a dead player.
        if (const auto* damageable = dynamic_cast<const IDamageable*>(component))
            return std::max(0, damageable->health());
    return 0;
}

}  // namespace autoplay
