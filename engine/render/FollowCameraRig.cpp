/*
 * Moves follow rigs towards their goals and poses the main camera from one of them. Enabled rigs
 * enter a registry held as an engine service, whose creation also installs the per-frame pass.
 * That pass advances the rigs first and picks the live one afterwards, so the camera receives this
 * frame's pose. Shake is added to the camera alone and never reaches the spring.
 */
#include "engine/render/FollowCameraRig.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/ReflectDefine.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

namespace engine {

namespace {

// The enabled rigs of the running engine and the pass that advances them.
struct RigRegistry {
    // Runs when the service is created, so the pass is installed once per registry however many
    // rigs are enabled.
    RigRegistry() {
        Engine::current().addSystem(FramePhase::Render, [] { FollowCameraRig::advanceAll(Time::deltaTime()); },
                                    FollowCameraRig::kRenderOrder);
    }
    std::vector<Ref<FollowCameraRig>> rigs;
    // Grows with each enable, so a larger serial means a more recently enabled rig.
    unsigned long nextSerial = 1;
};

RigRegistry& registry() { return Engine::current().service<RigRegistry>(); }

// The registry when the engine has made it; rigs are never looked up without an engine.
RigRegistry* registryOrNull() {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->findService<RigRegistry>() : nullptr;
}

}  // namespace

void FollowCameraRig::onEnable() {
    auto& r = registry();
    // Enabling again takes a fresh serial, which moves the rig ahead of others with equal
    // priority.
    _enableSerial = r.nextSerial++;
    r.rigs.emplace_back(this);
}

void FollowCameraRig::onDisable() {
    // Looks the registry up without creating it, since a rig may be disabled when no engine is
    // current. References that have died are swept out along with this rig.
    if (RigRegistry* r = registryOrNull())
        std::erase_if(r->rigs, [this](const Ref<FollowCameraRig>& rig) { return !rig || rig.get() == this; });
}

FollowCameraRig* FollowCameraRig::live() {
    RigRegistry* r = registryOrNull();
    if (!r) return nullptr;
    FollowCameraRig* best = nullptr;
    for (const auto& rig : r->rigs) {
        if (!rig || !rig->isActiveAndEnabled()) continue;
        // Priority decides first, then the serial: among rigs of (priority 10, serial 3), (10, 5)
        // and (5, 9), the second wins.
        if (!best || rig->priority > best->priority ||
            (rig->priority == best->priority && rig->_enableSerial > best->_enableSerial))
            best = rig.get();
    }
    return best;
}

void FollowCameraRig::advanceAll(float deltaTime) {
    RigRegistry* r = registryOrNull();
    if (!r) return;
    // A copy: a rig's step never changes the registry, but a dead entry is skipped safely.
    const std::vector<Ref<FollowCameraRig>> rigs = r->rigs;
    for (const auto& rig : rigs)
        if (rig && rig->isActiveAndEnabled()) rig->advance(deltaTime);
    // Every active rig has moved by now, including those that are not live, so a change of live
    // rig takes over a pose that is already up to date.
    FollowCameraRig* current = live();
    Camera* camera = Camera::main();
    if (!current || !camera) return;
    camera->transform().setPositionAndRotation(current->transform().position() + current->shakeOffset(),
                                               current->transform().rotation());
    if (current->fieldOfView > 0.0f) camera->setFieldOfView(current->fieldOfView);
}

void FollowCameraRig::setFollow(Transform* target) { follow = target; }

Vector3 FollowCameraRig::goalPosition() const {
    if (!follow) return transform().position();
    const Vector3 offset = offsetSpace == FollowOffsetSpace::Target ? follow->rotation() * followOffset : followOffset;
    return follow->position() + offset;
}

Quaternion FollowCameraRig::goalRotation() const {
    if (lookAt) {
        const Vector3 towards = lookAt->position() - transform().position();
        // A target at the rig's own position gives no direction to look in, so the rig then keeps
        // its present rotation.
        if (glm::length(towards) > math::kEpsilon) return math::lookRotation(towards);
        return transform().rotation();
    }
    if (!follow) return transform().rotation();
    const Quaternion offset = math::euler(rotationOffset);
    return offsetSpace == FollowOffsetSpace::Target ? follow->rotation() * offset : offset;
}

void FollowCameraRig::snapToGoal() {
    _velocity = Vector3{0.0f};
    // Position goes first because goalRotation aims at lookAt from where the rig stands.
    const Vector3 position = goalPosition();
    transform().setPosition(position);
    transform().setRotation(goalRotation());
}

void FollowCameraRig::advance(float deltaTime) {
    // Counted before the target check, so a shake also fades on a rig that has no target. A
    // negative step does not rewind it.
    if (_shakeTime < _shakeSeconds) _shakeTime += std::max(deltaTime, 0.0f);
    if (!follow) {
        // Forgetting the target here is what makes the next one cause a jump instead of a glide.
        _hadTarget = false;
        return;
    }
    if (!_hadTarget) {
        _hadTarget = true;
        snapToGoal();
        return;
    }
    const Vector3 goal = goalPosition();
    const Vector3 position = positionSmoothTime > 0.0f && deltaTime > 0.0f
                                 ? math::smoothDamp(transform().position(), goal, _velocity, positionSmoothTime, deltaTime)
                                 : goal;
    // Drops leftover speed, so the spring starts from rest if smoothing is turned on later.
    if (positionSmoothTime <= 0.0f) _velocity = Vector3{0.0f};
    transform().setPosition(position);
    // The goal rotation is taken after the move, so an aim at `lookAt` is from the new position.
    const Quaternion goalTurn = goalRotation();
    // With a smooth time of 0.2, a step of 0.02 covers a tenth of the remaining turn, and a step
    // of 0.2 or more completes it.
    const float fraction = rotationSmoothTime > 0.0f ? std::clamp(deltaTime / rotationSmoothTime, 0.0f, 1.0f) : 1.0f;
    transform().setRotation(math::slerp(transform().rotation(), goalTurn, fraction));
}

void FollowCameraRig::shake(float amplitude, float seconds) {
    _shakeAmplitude = amplitude;
    _shakeSeconds = seconds;
    _shakeTime = 0.0f;
}

Vector3 FollowCameraRig::shakeOffset() const {
    if (_shakeSeconds <= 0.0f || _shakeTime >= _shakeSeconds) return Vector3{0.0f};
    // A fixed wobble (no random draws: a shake must not change a seeded match), fading to rest.
    const float fade = 1.0f - _shakeTime / _shakeSeconds;
    // The differing frequencies and the phase shift keep the two axes from moving in step. The
    // result depends only on the elapsed shake time.
    const float across = std::sin(_shakeTime * 97.0f), up = std::sin(_shakeTime * 61.0f + 1.3f);
    return (transform().right() * across + transform().up() * up) * (_shakeAmplitude * fade);
}

}  // namespace engine

ENGINE_REFLECT_DEFINE(engine::FollowCameraRig)
