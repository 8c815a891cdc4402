#pragma once
// Watches the match through its events and keeps one result per finished level: the level
// number, completed or failed, the match time in game seconds, the bots left and the player's
// health. It reads the game; it changes nothing.

#include <vector>

#include "core/Event.h"
#include "core/EventSubscriptions.h"
#include "engine/scene/Component.h"
#include "game/autoplay/MatchResult.h"

namespace autoplay {

class MatchReport : public engine::Component {
public:
    /// Results so far, oldest first.
    [[nodiscard]] const std::vector<MatchResult>& results() const { return _results; }
    /// True between GAME_STARTED and the level's end.
    [[nodiscard]] bool matchRunning() const { return _running; }
    /// The level in play as it stands now (for a run cut short).
    [[nodiscard]] MatchResult snapshot() const;

    MatchReport();
    void onEnable() override;
    void onDisable() override;

private:
    void gameStarted(engine::Object* sender, Vexlo::Event<engine::Object*>& e);
    void levelCompleted(engine::Object* sender, Vexlo::Event<engine::Object*>& e);
    void levelFailed(engine::Object* sender, Vexlo::Event<engine::Object*>& e);
    void finish(bool completed);

    std::vector<MatchResult> _results;
    bool _running = false;
    double _startTime = 0.0;
    Vexlo::EventSubscriptions _subscriptions;
};

/// The saved level number (the record's `level`), 0 without a save database.
int savedLevel();
/// Living bots: objects tagged "Enemy" that are active and not being destroyed.
int botsLeft();
/// The player's health as its controller holds it; 0 without a player.
int playerHealth();

}  // namespace autoplay
