/*
 * Runs the opening and closing of one popup. Show stores the callback, activates the object and
 * grows the container; Hide shrinks it, reports the outcome and tells the manager, which then
 * drops its entry for the popup.
 */
#include "ui/popup/Popup.h"

#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "ui/popup/PopupManager.h"

namespace Vexlo {

namespace {
constexpr float kOpeningScale = 0.2f;
constexpr float kClosedScale = 0.1f;
}  // namespace

void Popup::Initialize() { sceneObject().setActive(false); }

bool Popup::Show(const PopupValues& inData, PopupClosed popupClosed) {
    callback = std::move(popupClosed);
    sceneObject().setActive(true);
    transform().setAsLastSibling();
    if (engine::RectTransform* container = animContainer.get()) {
        // A closing tween still running would deactivate the popup just opened again.
        engine::TweenManager::current().killTweensOf(container);
        // An opening starts from 0.2 even when it cuts off a closing tween at some other scale.
        container->setLocalScale(engine::Vector3(kOpeningScale));
        engine::Tweens::scale(*container, 1.0f, animDuration).setEase(animOpening);
    }
    OnShowing(inData);
    return true;
}

void Popup::Hide(bool cancelled, const PopupValues& outData) {
    if (engine::RectTransform* container = animContainer.get()) {
        engine::TweenManager::current().killTweensOf(container);
        // The closure runs after Hide has returned, so it holds a Ref and tests it before use.
        engine::Ref<engine::SceneObject> object(&sceneObject());
        engine::Tweens::scale(*container, kClosedScale, animClosedDuration)
            .setEase(animClosing)
            .setOnComplete([object] {
                if (object) object->setActive(false);
            });
    } else {
        // With nothing to animate, the object is already inactive when the callback runs.
        sceneObject().setActive(false);
    }
    // A copy runs: the callback may open this popup again, which replaces the stored one.
    if (PopupClosed running = callback) running(cancelled, outData);
    // Runs after the callback: if that reopened this popup through the manager, the list holds it
    // twice, and removing one entry leaves the new opening listed.
    OnHiding();
}

void Popup::OnShowing(const PopupValues&) {}

void Popup::OnHiding() {
    if (PopupManager* manager = PopupManager::instance()) manager->OnPopupHiding(this);
}

}  // namespace Vexlo

ENGINE_REFLECT_DEFINE(Vexlo::Popup)
