/*
 * Watches for a three-finger hold or a key chord, shows or hides the panel, and applies the
 * tester's changes to the shared saved record in `data`. Each frame update() runs the frame
 * counter down or refills it, and toggleShow() flips the panel. Level changes and toggles end in
 * updateData(), which refreshes the widgets and asks the database to save. Resetting the save and
 * hiding the panel both finish by reloading the active scene.
 */
#include "app/devpanel/ControlPanelController.h"

#include "app/scenes/SceneManager.h"
#include "engine/assets/SceneLoading.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/ReflectDefine.h"
#include "persistence/BaseDatabase.h"

namespace Vexlo {

void ControlPanelController::start() {
    check3FingerCounter = check3FingerDuration;
    updateData();
    // Hiding applies to the panel alone; this object stays active so that update() can keep
    // watching for the gesture.
    sceneObject().setActive(true);
    if (panel) panel->setActive(false);
}

bool ControlPanelController::check3Finger() {
    int down = 0;
    const float middle = static_cast<float>(engine::Screen::height()) / 2.0f;
    // Ended touches are skipped because those fingers have left the screen. With a height of 2000
    // the middle is 1000, so touches at y 1500, 1600 and 1000 fail on the third, and four touches
    // above the middle fail the final count.
    for (const engine::Touch& touch : engine::Input::touches()) {
        if (touch.phase == engine::TouchPhase::Ended) continue;
        ++down;
        if (touch.position.y <= middle) return false;
    }
    return down == 3;
}

bool ControlPanelController::keyChordPressed() {
    using engine::Input;
    using engine::KeyCode;
    const bool control = Input::getKey(KeyCode::LeftControl) || Input::getKey(KeyCode::RightControl);
    const bool shift = Input::getKey(KeyCode::LeftShift) || Input::getKey(KeyCode::RightShift);
    // The modifiers may be held for any time, but D counts just in the frame it goes down, so one
    // press toggles once.
    return control && shift && Input::getKeyDown(KeyCode::D);
}

void ControlPanelController::update() {
    // One frame without the gesture refills the counter, so the frames must be consecutive. With a
    // duration of 60, the 60th frame brings it to 0 and toggles the panel.
    if (check3Finger()) --check3FingerCounter;
    else check3FingerCounter = check3FingerDuration;
    if (check3FingerCounter <= 0 || keyChordPressed()) toggleShow();
}

void ControlPanelController::toggleShow() {
    // Without this refill the counter would stay at 0 or below and the panel would flip on every
    // further frame of the same hold.
    check3FingerCounter = check3FingerDuration;
    if (panel) panel->setActive(!panel->activeSelf());
    updateData();
}

void ControlPanelController::increaseLevel(int level) {
    // The amount is added to the stored level, so a negative one lowers it.
    if (data) data->level += level;
    updateData();
}

void ControlPanelController::increaseGold(int) { updateData(); }

void ControlPanelController::setSkipAds(bool skipAds) {
    if (data) data->disableAds = skipAds;
}

void ControlPanelController::updateData() {
    if (!data) {
        engine::Log::warning("[ControlPanelController::updateData] No saved record is set.");
        return;
    }
    if (levelText) levelText->text = "Level: " + std::to_string(data->level);
    // Set without notification, so that refreshing the display is not taken for the tester
    // switching the flag.
    if (skipAdstoggle) skipAdstoggle->setIsOnWithoutNotify(data->disableAds);
    if (BaseDatabase* database = BaseDatabase::instance()) database->saveGame();
}

void ControlPanelController::resetSave() {
    if (BaseDatabase* database = BaseDatabase::instance()) {
        database->reset();
        // Saved before the reload, so that the reset state is stored by the time the scene starts
        // again.
        database->saveGame();
    }
    reloadActiveScene();
}

void ControlPanelController::hidePanel() {
    if (panel) panel->setActive(false);
    reloadActiveScene();
}

void ControlPanelController::reloadActiveScene() {
    const std::string active = engine::SceneLoading::activeScene().name;
    if (SceneManager* manager = SceneManager::instance()) {
        manager->pushScene(active);
        return;
    }
    (void)engine::SceneLoading::current().loadScene(active);
}

}  // namespace Vexlo

ENGINE_REFLECT_DEFINE(Vexlo::ControlPanelController)
