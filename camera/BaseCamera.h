#pragma once
// The framework's camera rig: moves its object (which carries a platform camera) after a target
// transform, at an offset in the target's own frame, rigidly or smoothed. It can lock single
// world axes, glide over to a new target in one second, and be switched on and off as a whole.
//
// The axis locks hold the target's position from when the component was created; a camera made
// without a target locks those axes to the origin. A gliding changeTarget while the camera has
// no target has nothing to glide from, so it takes the new target at once.

#include <string>

#include "camera/CameraType.h"
#include "core/TypeNames.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Vexlo {

namespace camera_detail {
inline constexpr const char* kTransitionTargetPrefix = "__TransitionTarget_";
}  // namespace camera_detail

template <class TCameraType>
class BaseCamera : public engine::Component {
public:
    /// The creation step: makes the transition target, caches the camera and listener, and
    /// places the camera at its target.
    void awake() override {
        engine::SceneObject& glide =
            engine::SceneObject::create(camera_detail::kTransitionTargetPrefix + sceneObject().name());
        glide.transform().setParent(&transform(), true);
        _transitionTarget = &glide.transform();
        _camera = sceneObject().template getComponent<engine::Camera>();
        _audioListener = sceneObject().template getComponent<engine::AudioListener>();
        _cachedTransform = &transform();
        if (_target) {
            transform().setPosition(_target->position() + _target->rotation() * _positionOffset);
            transform().setRotation(_target->rotation() * engine::math::euler(_rotationOffset));
            _initialTargetPosition = _target->position();
        }
    }
    void update() override {
        if (_updateMethod == CameraUpdateMethod::Default && !_doNotUpdate) updateLogic();
    }
    void fixedUpdate() override {
        if (_updateMethod == CameraUpdateMethod::Fixed && !_doNotUpdate) updateLogic();
    }
    void lateUpdate() override {
        if (_updateMethod == CameraUpdateMethod::Late && !_doNotUpdate) updateLogic();
    }

    /// Follows `newTarget` at once, or by a one-second glide from the current target.
    void changeTarget(engine::Transform* newTarget, bool instant = true) {
        _prevTarget = _target;
        if (instant || !_target) {
            _target = newTarget;
            return;
        }
        _originalTarget = newTarget;
        _prevTargetPosition = _target->position();
        _prevTargetRotation = _target->rotation();
        _transitionElapsedTime = 0.0f;
        _target = _transitionTarget;
        _targetTransitionActive = true;
    }
    void setSmoothFollow(bool state) { _useSmooth = state; }
    /// Disables the camera component and the audio listener.
    void disableCamera() { setCameraEnabled(false); }
    void enableCamera() { setCameraEnabled(true); }
    void stopFollow() { _doNotUpdate = true; }
    void startFollow() { _doNotUpdate = false; }
    void changeFollowStates(bool x, bool y, bool z) {
        _followX = x;
        _followY = y;
        _followZ = z;
    }

    [[nodiscard]] TCameraType type() const { return _type; }
    [[nodiscard]] bool isTransitionCamera() const { return _isTransitionCamera; }
    /// The camera component on the same object; null when there is none.
    [[nodiscard]] engine::Camera* camera() const { return _camera.get(); }
    /// Vertical field of view in degrees; 0 without a camera component.
    [[nodiscard]] float FOV() const { return _camera ? _camera->fieldOfView() : 0.0f; }
    void setFOV(float degrees) {
        if (_camera) _camera->setFieldOfView(degrees);
    }

    [[nodiscard]] engine::Transform* target() const { return _target.get(); }
    [[nodiscard]] engine::Transform* transitionTarget() const { return _transitionTarget.get(); }
    [[nodiscard]] bool targetTransitionActive() const { return _targetTransitionActive; }
    void setTarget(engine::Transform* target) { _target = target; }
    void setType(TCameraType type) { _type = type; }
    void setTransitionCamera(bool value) { _isTransitionCamera = value; }
    void setUpdateMethod(CameraUpdateMethod method) { _updateMethod = method; }
    void setPositionOffset(const engine::Vector3& offset) { _positionOffset = offset; }
    void setRotationOffset(const engine::Vector3& degrees) { _rotationOffset = degrees; }
    void setSmoothTime(float seconds) { _smoothTime = seconds; }
    void setRotationTime(float seconds) { _rotationTime = seconds; }

protected:
    /// One follow step.
    virtual void updateLogic() {
        if (!_target) return;
        if (_targetTransitionActive) glideStep();
        if (!_target) return;  // the glide's new target may be gone

        engine::Vector3 anchor = _target->position();
        if (!_followX) anchor.x = _initialTargetPosition.x;
        if (!_followY) anchor.y = _initialTargetPosition.y;
        if (!_followZ) anchor.z = _initialTargetPosition.z;
        const engine::Quaternion targetRotation = _target->rotation();
        const engine::Vector3 goalPosition = anchor + targetRotation * _positionOffset;
        const engine::Quaternion goalRotation = targetRotation * engine::math::euler(_rotationOffset);

        if (!_useSmooth) {
            placeCamera(goalPosition, goalRotation);
            return;
        }
        _targetPosition = goalPosition;
        _targetRotation = goalRotation;
        _deltaTime = _updateMethod == CameraUpdateMethod::Fixed ? engine::Time::fixedDeltaTime() : engine::Time::deltaTime();
        const float fraction = _rotationTime > 0.0f ? _deltaTime / _rotationTime : 1.0f;
        const engine::Quaternion rotation = engine::math::slerp(transform().rotation(), _targetRotation, fraction);
        const engine::Vector3 position = engine::math::smoothDamp(transform().position(), _targetPosition, _velocity,
                                                                  _smoothTime, engine::Time::deltaTime());
        placeCamera(position, rotation);
    }

    engine::Ref<engine::Transform> _target;
    TCameraType _type{};
    CameraUpdateMethod _updateMethod = CameraUpdateMethod::Default;
    engine::Vector3 _positionOffset{0.0f};
    engine::Vector3 _rotationOffset{0.0f};
    bool _followX = true;
    bool _followY = true;
    bool _followZ = true;
    bool _isTransitionCamera = false;
    bool _useSmooth = false;
    float _smoothTime = 0.1f;
    float _rotationTime = 0.5f;
    bool _doNotUpdate = false;

    engine::Ref<engine::Transform> _cachedTransform;
    engine::Vector3 _velocity{0.0f};
    engine::Vector3 _targetPosition{0.0f};
    engine::Vector3 _initialTargetPosition{0.0f};
    engine::Quaternion _targetRotation = engine::math::identity();
    float _deltaTime = 0.0f;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::AudioListener> _audioListener;
    bool _targetTransitionActive = false;
    float _transitionElapsedTime = 0.0f;
    engine::Vector3 _prevTargetPosition{0.0f};
    engine::Quaternion _prevTargetRotation = engine::math::identity();
    engine::Ref<engine::Transform> _prevTarget;
    engine::Ref<engine::Transform> _transitionTarget;
    engine::Ref<engine::Transform> _originalTarget;

private:
    void glideStep() {
        if (!_originalTarget || !_transitionTarget) {
            // The new target went away mid-glide: stay where the glide had got to.
            _targetTransitionActive = false;
            _transitionElapsedTime = 0.0f;
            return;
        }
        const float t = std::clamp(_transitionElapsedTime, 0.0f, 1.0f);
        _transitionTarget->setPosition(engine::math::lerp(_prevTargetPosition, _originalTarget->position(), t));
        _transitionTarget->setRotation(engine::math::slerp(_prevTargetRotation, _originalTarget->rotation(), t));
        if (_transitionElapsedTime >= 1.0f) {
            _target = _originalTarget;
            _targetTransitionActive = false;
            _transitionElapsedTime = 0.0f;
        }
        _transitionElapsedTime += engine::Time::deltaTime();
    }

    // Moves the camera. The transition target is the camera's child, so moving the camera would
    // drag it along and shift where a following glide starts; it keeps its world pose instead.
    void placeCamera(const engine::Vector3& position, const engine::Quaternion& rotation) {
        const bool dragsGlideTarget = _transitionTarget && _transitionTarget->isChildOf(transform());
        const engine::Vector3 keptPosition = dragsGlideTarget ? _transitionTarget->position() : engine::Vector3{0.0f};
        const engine::Quaternion keptRotation = dragsGlideTarget ? _transitionTarget->rotation() : engine::math::identity();
        transform().setPositionAndRotation(position, rotation);
        if (dragsGlideTarget) _transitionTarget->setPositionAndRotation(keptPosition, keptRotation);
    }

    void setCameraEnabled(bool enabled) {
        if (_camera) _camera->setEnabled(enabled);
        if (_audioListener) _audioListener->setEnabled(enabled);
    }

public:
    /// "Vexlo.BaseCamera<Vexlo.CameraType>" for the game's cameras.
    static const char* reflectedName() {
        static const std::string name = "Vexlo.BaseCamera<" + fullClassName<TCameraType>() + ">";
        return name.c_str();
    }
    ENGINE_REFLECT(BaseCamera, reflectedName(), engine::Component, _target, _type, _updateMethod, _positionOffset,
                   _rotationOffset, _followX, _followY, _followZ, _isTransitionCamera, _useSmooth, _smoothTime,
                   _rotationTime, _doNotUpdate)
};

}  // namespace Vexlo
