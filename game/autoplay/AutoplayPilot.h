#pragma once
// Plays the match as a person would, with one thumb: by day it walks to the nearest pick-up, by
// night to the nearest bot and then around it, turning away from walls on the way; when a level
// ends it taps the result panel's button (next after a win, retry after a loss). It acts only
// through a virtual thumb (pointer input), so the game runs its normal code path, and it draws no
// random numbers: a run is reproduced by its seed and its recorded input alone.

#include <memory>

#include "core/Event.h"
#include "core/EventSubscriptions.h"
#include "engine/base/Math.h"
#include "engine/input/ThumbInputSource.h"
#include "engine/scene/Component.h"

namespace autoplay {

class AutoplayPilot : public engine::Component {
public:
    struct Tuning {
        float orbitRadius = 3.5f;      ///< circling distance around a bot (inside the player's range)
        float orbitBand = 1.0f;        ///< closer than radius - band: back off; farther than radius + band: close in
        float wallLookAhead = 1.6f;    ///< distance checked ahead for buildings
        float pickupSearchRadius = 60.0f;
        float resultPause = 1.5f;      ///< seconds between a level's end and the tap on its button
        float stuckSeconds = 0.75f;    ///< steering without moving this long counts as stuck
    };

    void setThumb(std::shared_ptr<engine::ThumbInputSource> thumb) { _thumb = std::move(thumb); }
    void setTuning(const Tuning& tuning) { _tuning = tuning; }
    /// Idle: the pilot never moves; it only taps to start a match and on the result buttons
    /// (a player who leaves the phone on the table).
    void setIdle(bool idle) { _idle = idle; }

    /// The world direction (x, z) the pilot wants this frame, zero to stand; for tests.
    [[nodiscard]] engine::Vector2 lastWish() const { return _wish; }

    AutoplayPilot();
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void gameStarted(engine::Object* sender, Vexlo::Event<engine::Object*>& e);
    void levelEnded(engine::Object* sender, Vexlo::Event<engine::Object*>& e);
    void levelLoaded(engine::Object* sender, Vexlo::Event<engine::Object*>& e);
    void canFight(engine::Object* sender, Vexlo::Event<bool>& e);

    /// Where to walk from `from` (x, z), not yet checked against walls.
    [[nodiscard]] engine::Vector2 goalDirection(const engine::Vector3& from) const;
    [[nodiscard]] engine::Vector2 towardNearestPickUp(const engine::Vector3& from) const;
    [[nodiscard]] engine::Vector2 aroundNearestBot(const engine::Vector3& from) const;
    /// `wish` turned by the smallest angle that leaves the way ahead free of buildings.
    [[nodiscard]] engine::Vector2 awayFromWalls(const engine::Vector3& from, const engine::Vector2& wish) const;
    /// Matches the thumb's reach to the shown joystick's range (a little inside its rim).
    void fitThumbToJoystick();
    /// Taps the first button on screen that takes a touch; false when none is showing.
    bool tapShownButton();
    void steer(const engine::Vector2& worldDirection);

    std::shared_ptr<engine::ThumbInputSource> _thumb;
    Tuning _tuning;
    bool _idle = false;
    bool _matchRunning = false;
    bool _night = false;
    bool _levelEnded = false;
    bool _relandFinger = false;
    double _endedAt = 0.0;
    double _lastTapAt = -1.0;
    engine::Vector2 _wish{0.0f};
    // Stuck detection: where the player was when steering last made progress.
    engine::Vector3 _progressPosition{0.0f};
    double _progressTime = 0.0;
    double _escapeUntil = -1.0;
    float _orbitSign = 1.0f;
    Vexlo::EventSubscriptions _subscriptions;
};

}  // namespace autoplay
