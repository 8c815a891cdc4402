/*
 * During the Input phase, a press of Escape is passed to the current PopupManager, or dropped when
 * there is none.
 */
#include "ui/popup/BackAction.h"

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "ui/popup/PopupManager.h"

namespace Vexlo {

void PopupBackAction::install(engine::Engine& engine) {
    engine.addSystem(
        engine::FramePhase::Input,
        [] {
            if (!engine::Input::getKeyDown(engine::KeyCode::Escape)) return;
            if (PopupManager* manager = PopupManager::instance()) manager->CloseActivePopup();
        },
        engine::Input::kPollOrder + 1);
}

}  // namespace Vexlo
