/*
 * Event handlers store the state of the match in flags, and update() turns those flags into thumb
 * input frame by frame. Its branches run by priority: level ended, idle, finger re-landing, then
 * play. In play, goalDirection() picks a direction, the stuck check may turn it aside,
 * awayFromWalls() bends it around buildings and steer() hands it to the thumb. Directions are
 * Vector2 values holding world x and z. Circling, escaping and the wall search share _orbitSign,
 * so one flip changes the preferred side of all three.
 */
#include "game/autoplay/AutoplayPilot.h"

#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Controls.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/shared/Events.h"
#include "game/shared/Layers.h"

namespace autoplay {

using engine::Vector2;
using engine::Vector3;

namespace {

Vector2 flat(const Vector3& v) { return {v.x, v.z}; }

// A length of 0.0001 or less gives zero, which avoids dividing by zero when the target is at the
// same spot; callers take zero as standing still.
Vector2 normalizedOrZero(const Vector2& v) {
    const float length = glm::length(v);
    return length > 1e-4f ? v / length : Vector2(0.0f);
}

// Positive degrees turn from +x toward +z: (0, 1) by 90 gives (-1, 0).
Vector2 rotated(const Vector2& v, float degrees) {
    const float r = glm::radians(degrees);
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

bool isLiveBot(const engine::SceneObject& bot) { return bot.activeInHierarchy() && !bot.isDestroyPending(); }

}  // namespace

AutoplayPilot::AutoplayPilot() {
    _subscriptions.on(Events::GAME_STARTED, this, &AutoplayPilot::gameStarted)
        .on(Events::LEVEL_COMPLETED, this, &AutoplayPilot::levelEnded)
        .on(Events::LEVEL_FAILED, this, &AutoplayPilot::levelEnded)
        .on(Events::LEVEL_LOADED, this, &AutoplayPilot::levelLoaded)
        .on(Events::CAN_FIGHT, this, &AutoplayPilot::canFight);
}

void AutoplayPilot::onEnable() { _subscriptions.subscribe(*this); }

// Goes to the thumb directly, not through steer(), so lastWish() keeps its last value.
void AutoplayPilot::onDisable() {
    _subscriptions.unsubscribe();
    if (_thumb) _thumb->steer(Vector2(0.0f));
}

void AutoplayPilot::gameStarted(engine::Object*, Vexlo::Event<engine::Object*>&) {
    _matchRunning = true;
    _night = false;
    // The joystick appears only now and clears its input: lift the finger and land it again.
    _relandFinger = true;
}

// Win and loss both arrive here and the first one counts; a repeat would move _endedAt and delay
// the tap. levelLoaded() clears the flag again.
void AutoplayPilot::levelEnded(engine::Object*, Vexlo::Event<engine::Object*>&) {
    if (_levelEnded) return;
    _matchRunning = false;
    _levelEnded = true;
    _endedAt = engine::Time::timeAsDouble();
}

void AutoplayPilot::levelLoaded(engine::Object*, Vexlo::Event<engine::Object*>&) {
    _matchRunning = false;
    _levelEnded = false;
    _night = false;
}

void AutoplayPilot::canFight(engine::Object*, Vexlo::Event<bool>& e) { _night = e.data(); }

void AutoplayPilot::update() {
    if (!_thumb) return;
    const double now = engine::Time::timeAsDouble();
    if (_levelEnded) {
        steer(Vector2(0.0f));
        // A person looks at the result for a moment, then presses the button it shows.
        const bool pauseOver = now - _endedAt >= _tuning.resultPause;
        // A negative _lastTapAt means no tap yet. With a pause of 1.5, a level ending at 10.0 is
        // tapped from 11.5 and again from 13.0 if still ended. When no button takes the tap, the
        // time is not stored, so the next frame tries again.
        const bool tapAgain = _lastTapAt < 0.0 || now - _lastTapAt >= _tuning.resultPause;
        if (pauseOver && tapAgain && tapShownButton()) _lastTapAt = now;
        return;
    }
    // Returns before the re-landing step, so a pending _relandFinger stays set while idle.
    if (_idle) {
        steer(Vector2(0.0f));
        // Any touch starts the match; tap again now and then until it has started.
        const bool tapAgain = _lastTapAt < 0.0 || now - _lastTapAt >= _tuning.resultPause;
        if (!_matchRunning && tapAgain) {
            _thumb->tap(_thumb->settings().restPoint);
            _lastTapAt = now;
        }
        return;
    }
    // The zero direction lasts one frame and steering resumes on the next, with the new reach
    // already set.
    if (_relandFinger) {
        _relandFinger = false;
        fitThumbToJoystick();
        steer(Vector2(0.0f));
        return;
    }

    // Looked up anew each frame, so no pointer to a player is kept across a level change.
    engine::SceneObject* player = engine::World::current().findWithTag("Player");
    if (!player) {
        steer(Vector2(0.0f));
        return;
    }
    const Vector3 position = player->transform().position();
    Vector2 wish = goalDirection(position);
    if (!_matchRunning && wish == Vector2(0.0f)) wish = {0.0f, 1.0f};  // any touch starts the match

    // Walking into a corner the wall check does not see (a bot, an edge): turn aside for a while.
    if (wish == Vector2(0.0f) || glm::distance(flat(position), flat(_progressPosition)) > 0.5f) {
        // Progress is measured from this stored point, not from the last frame, so slow movement
        // adds up until it passes 0.5.
        _progressPosition = position;
        _progressTime = now;
    } else if (_matchRunning && now - _progressTime > _tuning.stuckSeconds) {
        // The flip makes each new escape try the other side. Restarting the clock leaves this one
        // time to work: by default it lasts 0.6 s, and the next needs over 0.75 s without
        // progress.
        _escapeUntil = now + 0.6;
        _orbitSign = -_orbitSign;
        _progressTime = now;
    }
    if (now < _escapeUntil) wish = rotated(wish, 100.0f * _orbitSign);

    // Checked last, so that an escape turn is also kept off buildings.
    steer(awayFromWalls(position, wish));
}

Vector2 AutoplayPilot::goalDirection(const Vector3& from) const {
    return _night ? aroundNearestBot(from) : towardNearestPickUp(from);
}

Vector2 AutoplayPilot::towardNearestPickUp(const Vector3& from) const {
    const engine::Collider* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (engine::Collider* pickUp : engine::Physics::overlapSphere(from, _tuning.pickupSearchRadius,
                                                                   static_cast<uint32_t>(Layers::COLLECTABLE_LAYER))) {
        // Skips pick-ups that are hidden or about to vanish, which would draw the pilot to an
        // empty spot.
        if (!pickUp->sceneObject().activeInHierarchy() || pickUp->sceneObject().isDestroyPending()) continue;
        const float distance = glm::distance(flat(from), flat(pickUp->transform().position()));
        // The search volume is a sphere, but nearness is judged on the ground plane; on a tie the
        // first one found stays.
        if (!nearest || distance < nearestDistance) {
            nearest = pickUp;
            nearestDistance = distance;
        }
    }
    if (!nearest) return Vector2(0.0f);
    return normalizedOrZero(flat(nearest->transform().position()) - flat(from));
}

Vector2 AutoplayPilot::aroundNearestBot(const Vector3& from) const {
    const engine::SceneObject* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (engine::SceneObject* bot : engine::World::current().findObjectsWithTag("Enemy")) {
        if (!isLiveBot(*bot)) continue;
        const float distance = glm::distance(flat(from), flat(bot->transform().position()));
        if (!nearest || distance < nearestDistance) {
            nearest = bot;
            nearestDistance = distance;
        }
    }
    if (!nearest) return Vector2(0.0f);
    const Vector2 toBot = normalizedOrZero(flat(nearest->transform().position()) - flat(from));
    if (nearestDistance > _tuning.orbitRadius + _tuning.orbitBand) return toBot;
    // Circle the bot: sideways, leaning in or out to hold the orbit.
    const Vector2 sideways = Vector2(-toBot.y, toBot.x) * _orbitSign;
    // With radius 3.5 and band 1.0: beyond 4.5 the pilot has already gone straight in, from there
    // down to 3.5 it leans in, down to 2.5 it circles evenly, and below that it leans out.
    const float lean = nearestDistance < _tuning.orbitRadius - _tuning.orbitBand ? -0.8f
                       : nearestDistance > _tuning.orbitRadius               ? 0.3f
                                                                             : 0.0f;
    // The lean lengthens the sum, to about 1.28 at -0.8, so it is scaled back to length 1.
    return normalizedOrZero(sideways + toBot * lean);
}

Vector2 AutoplayPilot::awayFromWalls(const Vector3& from, const Vector2& wish) const {
    if (wish == Vector2(0.0f)) return wish;
    const Vector3 eye = from + Vector3(0.0f, 0.5f, 0.0f);
    auto clear = [&](const Vector2& direction) {
        return !engine::Physics::raycast(eye, Vector3(direction.x, 0.0f, direction.y), _tuning.wallLookAhead,
                                         static_cast<uint32_t>(Layers::BUILDING_LAYER));
    };
    if (clear(wish)) return wish;
    // Small turns come first, each on the _orbitSign side before the other: 35, -35, 70, -70 and
    // so on for a sign of 1.
    for (float angle : {35.0f, 70.0f, 105.0f, 140.0f}) {
        const Vector2 preferred = rotated(wish, angle * _orbitSign);
        if (clear(preferred)) return preferred;
        const Vector2 other = rotated(wish, -angle * _orbitSign);
        if (clear(other)) return other;
    }
    return -wish;  // boxed in: back out the way it came
}

// A width of 200 at scale 1 and handle range 1 gives a reach of 95. Without a usable joystick the
// earlier reach stays.
void AutoplayPilot::fitThumbToJoystick() {
    const auto* joystick = engine::World::current().findObjectOfType<engine::FloatingJoystick>();
    if (!joystick || !joystick->background) return;
    const float radius = joystick->background->rect().width * 0.5f * joystick->background->lossyScale().x;
    const float range = radius * joystick->handleRange;
    if (range > 0.0f) _thumb->setReach(range * 0.95f);
}

bool AutoplayPilot::tapShownButton() {
    engine::EventSystem& ui = engine::EventSystem::current();
    for (engine::Button* button : engine::World::current().findObjectsOfType<engine::Button>()) {
        if (!button->isInteractable()) continue;
        auto* rect = dynamic_cast<engine::RectTransform*>(&button->transform());
        if (!rect) continue;
        const Vector3 centre = rect->transformPoint(Vector3(rect->rect().center(), 0.0f));
        const Vector2 point(centre.x, centre.y);
        // Only where the touch would really land on this button (nothing drawn over it).
        const engine::Graphic* hit = ui.raycast(point);
        if (!hit) continue;
        const engine::Transform& hitTransform = hit->transform();
        // The hit may be a child of the button, such as its label; any other graphic there rules
        // the button out.
        if (&hitTransform != rect && !hitTransform.isChildOf(*rect)) continue;
        _thumb->tap(point);
        return true;
    }
    return false;
}

// Needs a thumb, which update() checks before its first call.
void AutoplayPilot::steer(const Vector2& worldDirection) {
    _wish = worldDirection;
    // The player walks along (horizontal, 0, vertical): screen right is world +x, screen up +z.
    _thumb->steer(worldDirection);
}

}  // namespace autoplay
