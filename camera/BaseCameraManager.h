#pragma once
// The framework's camera manager: collects the camera rigs under the object tagged
// "CameraParentTag", keeps one of them live, and switches between them at once or through a
// blend in which the transition camera eases from the old camera's pose to the new one's
// (position, rotation, field of view). Blends queue up and run one at a time, late in every
// frame. A simpler stack mode pushes and pops cameras by activating their objects.
//
// A repeated initialize() collects the same children again; it does not destroy the rigs it
// had collected, since those are the very rigs it is about to manage.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "camera/BaseCamera.h"
#include "camera/CustomTransition.h"
#include "core/BaseSingleton.h"
#include "core/EventSubscriptions.h"
#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "engine/tween/Ease.h"

namespace Vexlo {

namespace camera_detail {
extern const char* const kCameraTag;
extern const char* const kChangeCameraEvent;
extern const char* const kCameraAdded;
extern const char* const kCannotBeFound;
extern const char* const kNotRegistered;
extern const char* const kNoParent;
extern const char* const kNoCameras;
extern const char* const kNoRig;
extern const char* const kNoTransitionCamera;
extern const char* const kEmptyStack;
std::string format(const char* text, const std::string& value);

/// The camera type's name in messages: `toString(type)` where one exists, else its number.
template <class TCameraType>
std::string cameraTypeName(TCameraType type) {
    if constexpr (requires { toString(type); })
        return toString(type);
    else
        return std::to_string(static_cast<long long>(type));
}
}  // namespace camera_detail

template <class TCameraType>
class BaseCameraManager : public BaseSingleton<BaseCameraManager<TCameraType>> {
public:
    using Camera = BaseCamera<TCameraType>;
    using Transition = CustomTransition<TCameraType>;
    using Callback = typename Transition::Callback;

    /// "CameraParentTag": the direct children of the object with this tag are the managed cameras.
    static inline const std::string CameraTag = camera_detail::kCameraTag;

    BaseCameraManager() { _subscriptions.on(camera_detail::kChangeCameraEvent, this, &BaseCameraManager::onChangeCamera); }

    /// The creation step. Raises EngineError when no object is tagged "CameraParentTag".
    void awake() override {
        BaseSingleton<BaseCameraManager<TCameraType>>::awake();
        if (!this->isAlive() || this->isDestroyPending()) return;
        _selectedCameras.clear();
        _cachedDict.clear();
        _cameraStack.clear();
        _customTransitionOperations.clear();
        engine::SceneObject* parent = engine::World::current().findWithTag(CameraTag);
        if (!parent) throw engine::EngineError(camera_detail::kNoParent);
        _PARENT = &parent->transform();
    }
    void onEnable() override { _subscriptions.subscribe(*this); }
    void onDisable() override {
        _subscriptions.unsubscribe();
        engine::Engine::current().tasks().stopAll(*this);
    }

    /// Collects the cameras under the parent and makes the first one live. Raises EngineError
    /// when the parent has no children or a child carries no camera rig.
    virtual void initialize() {
        _cachedDict.clear();
        _selectedCameras.clear();
        if (!_PARENT || _PARENT->childCount() == 0) throw engine::EngineError(camera_detail::kNoCameras);
        std::vector<engine::Ref<Camera>> collected;
        for (engine::Transform* child : _PARENT->children()) {
            Camera* camera = child->sceneObject().template getComponent<Camera>();
            if (!camera) throw engine::EngineError(camera_detail::format(camera_detail::kNoRig, child->sceneObject().name()));
            engine::Log::info(camera_detail::format(camera_detail::kCameraAdded, camera->sceneObject().name()));
            collected.emplace_back(camera);
        }
        _selectedCameras = std::move(collected);
        for (const auto& camera : _selectedCameras) {
            camera->transform().setParent(_PARENT.get(), true);
            _cachedDict[camera->type()] = camera;
            if (camera->isTransitionCamera()) _transitionCamera = camera;
        }
        for (const auto& camera : _selectedCameras) camera->disableCamera();
        _currentCamera = _selectedCameras.front();
        _currentCamera->enableCamera();
    }

    /// Makes the camera of `type` live, blended over `duration` seconds when it is positive.
    void switchCamera(TCameraType type, float duration = 1.0f, engine::Ease easeType = engine::Ease::Linear,
                      Callback onCallback = {}) {
        Camera* from = _currentCamera.get();
        Camera* to = bringCamera(type);
        if (!from) {
            to->enableCamera();
        } else if (duration <= 0.0f) {
            from->disableCamera();
            to->enableCamera();
        } else if (from != to) {
            dynamicTransition(from, to, duration, easeType, std::move(onCallback));
            return;
        }
        _currentCamera = to;
        if (onCallback) onCallback(to);
    }

    /// Covers the current camera with the camera of `type`; nothing when the current camera is
    /// already on the stack.
    void pushCamera(TCameraType type) {
        for (const auto& covered : _cameraStack)
            if (covered.get() == _currentCamera.get()) return;
        _cameraStack.push_back(_currentCamera);
        if (_currentCamera) _currentCamera->sceneObject().setActive(false);
        Camera* next = bringCamera(type);
        next->sceneObject().setActive(true);
        _currentCamera = next;
    }

    /// Returns to the camera covered by the last push. Raises EngineError on an empty stack.
    void popCamera() {
        if (_cameraStack.empty()) throw engine::EngineError(camera_detail::kEmptyStack);
        if (_currentCamera) _currentCamera->sceneObject().setActive(false);
        engine::Ref<Camera> previous = _cameraStack.back();
        _cameraStack.pop_back();
        if (previous) previous->sceneObject().setActive(true);
        _currentCamera = previous;
    }

    /// The registered camera of `type`. Raises EngineError for a type never registered and for
    /// a registered camera that no longer exists.
    Camera* bringCamera(TCameraType type) {
        auto it = _cachedDict.find(type);
        const std::string name = camera_detail::cameraTypeName(type);
        if (it == _cachedDict.end()) throw engine::EngineError(camera_detail::format(camera_detail::kNotRegistered, name));
        if (!it->second) throw engine::EngineError(camera_detail::format(camera_detail::kCannotBeFound, name));
        return it->second.get();
    }

    /// The platform camera of the current camera; null when there is none.
    [[nodiscard]] engine::Camera* activeCamera() const { return _currentCamera ? _currentCamera->camera() : nullptr; }
    [[nodiscard]] Camera* currentCamera() const { return _currentCamera.get(); }
    [[nodiscard]] Camera* transitionCamera() const { return _transitionCamera.get(); }
    [[nodiscard]] const std::vector<engine::Ref<Camera>>& selectedCameras() const { return _selectedCameras; }
    [[nodiscard]] bool busy() const { return _busy; }
    [[nodiscard]] size_t queuedTransitions() const { return _customTransitionOperations.size(); }

    /// The blend runner.
    void lateUpdate() override { runTransitions(); }

protected:
    void onChangeCamera(engine::Object* /*sender*/, Event<TCameraType>& e) {
        switchCamera(e.data(), 1.0f, engine::Ease::Linear, {});
    }

    engine::Ref<Camera> _transitionCamera;
    std::vector<engine::Ref<Camera>> _selectedCameras;
    engine::Ref<Camera> _currentCamera;
    std::map<TCameraType, engine::Ref<Camera>> _cachedDict;
    std::vector<engine::Ref<Camera>> _cameraStack;
    engine::Ref<engine::Transform> _PARENT;
    std::deque<Transition> _customTransitionOperations;
    bool _busy = false;
    Transition _transition;

private:
    EventSubscriptions _subscriptions;


    void dynamicTransition(Camera* from, Camera* to, float duration, engine::Ease ease, Callback onCallback) {
        if (!_transitionCamera) throw engine::EngineError(camera_detail::kNoTransitionCamera);
        from->disableCamera();
        to->disableCamera();
        _currentCamera = to;
        _transitionCamera->enableCamera();
        Transition transition;
        transition.initialize(this, _transitionCamera.get(), from, to, duration, ease, std::move(onCallback));
        _customTransitionOperations.push_back(std::move(transition));
    }

    void runTransitions() {
        if (!_busy) {
            if (_customTransitionOperations.empty()) return;
            _transition = _customTransitionOperations.front();
            Camera* camera = _transition.transition.get();
            Camera* from = _transition.from.get();
            if (camera && from) camera->transform().setPositionAndRotation(from->transform().position(), from->transform().rotation());
            if (from) from->disableCamera();
            if (camera) camera->enableCamera();
            _transition.elapsedTime = 0.0f;
            _busy = true;
        }
        Camera* camera = _transition.transition.get();
        Camera* from = _transition.from.get();
        Camera* to = _transition.to.get();
        _transition.elapsedTime = std::clamp(_transition.elapsedTime + engine::Time::deltaTime() / _transition.duration, 0.0f, 1.0f);
        const float a = engine::evaluate(_transition.ease, _transition.elapsedTime);
        const float clamped = std::clamp(a, 0.0f, 1.0f);
        if (camera && from && to) {
            engine::Transform& pose = camera->transform();
            pose.setPosition(engine::math::lerp(from->transform().position(), to->transform().position(), clamped));
            pose.setRotation(glm::normalize(glm::lerp(from->transform().rotation(), shortest(from->transform().rotation(), to->transform().rotation()), clamped)));
            camera->setFOV(from->FOV() + (to->FOV() - from->FOV()) * clamped);
        }
        if (a >= 1.0f) {
            _busy = false;
            if (camera) camera->disableCamera();
            if (to) to->enableCamera();
            _customTransitionOperations.pop_front();
            Callback callback = std::move(_transition.onCompleteCallback);
            _transition = Transition{};
            if (callback && to) callback(to);
        }
    }

    // The representative of `to` on the same hemisphere as `from`, so the blend takes the short way.
    static engine::Quaternion shortest(const engine::Quaternion& from, const engine::Quaternion& to) {
        return glm::dot(from, to) < 0.0f ? -to : to;
    }

public:
    /// "Vexlo.BaseCameraManager<Vexlo.CameraType>" for the game's manager.
    static const char* reflectedName() {
        static const std::string name = "Vexlo.BaseCameraManager<" + fullClassName<TCameraType>() + ">";
        return name.c_str();
    }
    ENGINE_REFLECT(BaseCameraManager, reflectedName(), engine::Component)
};

}  // namespace Vexlo
