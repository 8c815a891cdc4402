/*
 * Switches the in-game screen between its playing, won and lost layouts as level events arrive.
 * Handlers are recorded in the constructor and connected only while the component is enabled.
 * Button presses go out to the game manager and change nothing on the screen themselves; the
 * result panel is cleared by refresh() when a level-loaded event comes in.
 */
#include "ui/game/UIGameMenuCanvas.h"

#include <string>

#include "core/EventNames.h"
#include "engine/reflect/ReflectDefine.h"
#include "game/level/GameManager.h"
#include "localization/Localization.h"

namespace {

// Switches the whole object that carries the component, not just the component. Unassigned
// references are skipped, so a screen may lack some of its parts.
void setActive(engine::Component* component, bool active) {
    if (component) component->sceneObject().setActive(active);
}

void setActive(engine::SceneObject* object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace

void UIGameMenuCanvas::awake() {
    Base::awake();
    // The listeners capture a Ref and not a bare pointer, so a click after this screen is
    // destroyed does nothing.
    const engine::Ref<UIGameMenuCanvas> self(this);
    if (_nextBtn) _nextBtn->onClick.addListener([self] {
        if (self) self->onNextAction();
    });
    if (_retryBtn) _retryBtn->onClick.addListener([self] {
        if (self) self->onRetryAction();
    });
}

UIGameMenuCanvas::UIGameMenuCanvas() {
    _subscriptions.on(Vexlo::Events::LEVEL_LOADED, this, &UIGameMenuCanvas::onLevelLoaded)
        .on(Vexlo::Events::LEVEL_COMPLETED, this, &UIGameMenuCanvas::onLevelCompleted)
        .on(Vexlo::Events::LEVEL_FAILED, this, &UIGameMenuCanvas::onLevelFailed);
}

void UIGameMenuCanvas::onEnable() { _subscriptions.subscribe(*this); }

void UIGameMenuCanvas::onDisable() { _subscriptions.unsubscribe(); }

void UIGameMenuCanvas::refresh() {
    // Looked up again on every refresh, so the label follows the current manager. If there is
    // none, the old label stays.
    _levelManager = LevelManager::instance();
    // The word goes through the language table ("Level" is its key); untranslated it reads as before.
    if (_levelText && _levelManager)
        _levelText->text = Vexlo::Localization::localized(kLevelKey) + " " + std::to_string(_levelManager->level());
    if (_tutorial) _tutorial->reset();
    hideImages();
}

void UIGameMenuCanvas::hideImages() {
    setActive(_levelFailure.get(), false);
    setActive(_levelSuccess.get(), false);
    setActive(_retryBtn.get(), false);
    setActive(_nextBtn.get(), false);
    setActive(_map.get(), false);
}

// Sets both the failure and the success parts, so the result is the same whichever layout was
// showing before. A new panel element needs an entry in each of the three layout methods.
void UIGameMenuCanvas::showFailure() {
    setActive(_levelFailure.get(), true);
    setActive(_levelSuccess.get(), false);
    setActive(_retryBtn.get(), true);
    setActive(_nextBtn.get(), false);
    setActive(_map.get(), false);
    setActive(_joystick.get(), false);
}

void UIGameMenuCanvas::showSuccess() {
    setActive(_levelFailure.get(), false);
    setActive(_levelSuccess.get(), true);
    setActive(_retryBtn.get(), false);
    setActive(_nextBtn.get(), true);
    setActive(_map.get(), false);
    setActive(_joystick.get(), false);
}

void UIGameMenuCanvas::onNextAction() {
    // Without a game manager the press is ignored.
    if (GameManager* game = GameManager::instance()) game->nextLevel();
}

void UIGameMenuCanvas::onRetryAction() {
    if (GameManager* game = GameManager::instance()) game->retryLevel();
}

void UIGameMenuCanvas::onLevelLoaded(engine::Object*, Vexlo::Event<engine::Object*>&) { refresh(); }
void UIGameMenuCanvas::onLevelCompleted(engine::Object*, Vexlo::Event<engine::Object*>&) { showSuccess(); }
void UIGameMenuCanvas::onLevelFailed(engine::Object*, Vexlo::Event<engine::Object*>&) { showFailure(); }

ENGINE_REFLECT_DEFINE(UIGameMenuCanvas)
