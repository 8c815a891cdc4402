#pragma once
// A hidden panel for testing on the device: holding three fingers on the upper half of the
// screen for `check3FingerDuration` consecutive frames shows or hides it (on the desktop also
// Ctrl+Shift+D). It shows the saved level and lets the tester raise it, switch the skip-ads
// flag, reset the save and reload the scene. Its buttons are bound to the public operations in
// the scene document.

#include <cstdint>

#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "persistence/BaseDataSO.h"

namespace Vexlo {

class ControlPanelController : public engine::Component {
public:
    engine::Ref<DataSO> data;
    engine::Ref<engine::Text> levelText;
    /// On the panel; never written (the game has no gold).
    engine::Ref<engine::Text> goldText;
    engine::Ref<engine::Toggle> skipAdstoggle;
    /// On the panel; not used.
    engine::Ref<engine::Dropdown> languageDropdown;
    engine::Ref<engine::SceneObject> panel;
    int32_t check3FingerDuration = 60;
    int32_t check3FingerCounter = 0;

    void start() override;
    void update() override;

    void increaseLevel(int level);
    void increaseGold(int gold);
    void setSkipAds(bool skipAds);
    void resetSave();
    void hidePanel();
    void updateData();
    void reset3FingerCounter() { check3FingerCounter = check3FingerDuration; }
    void onRateUsPressed() {}
    void onMechanicCompletePressed() {}
    void onLevelCompletePressed() {}
    void onLevelFailedPressed() {}

    /// Exactly three fingers down, each above half the screen height.
    [[nodiscard]] static bool check3Finger();
    /// Ctrl+Shift+D went down this frame (either Ctrl, either Shift).
    [[nodiscard]] static bool keyChordPressed();
    [[nodiscard]] bool isPanelShown() const { return panel && panel->activeSelf(); }

private:
    void toggleShow();
    /// Reloads the active scene: behind the transition when a scene manager is there, else at once.
    void reloadActiveScene();

public:
    ENGINE_REFLECT(ControlPanelController, "Vexlo.ControlPanelController", engine::Component, data, levelText, goldText,
                   skipAdstoggle, languageDropdown, panel, check3FingerDuration)
};

}  // namespace Vexlo
