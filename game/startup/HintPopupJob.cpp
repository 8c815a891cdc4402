/*
 * Shows a popup as a scheduled job and reports the job done from the popup's own callback, while
 * the close button only hides the popup.
 */
#include "game/startup/HintPopupJob.h"

#include "engine/base/Log.h"
#include "engine/reflect/ReflectDefine.h"
#include "ui/popup/PopupManager.h"

void HintPopupJob::awake() {
    // Checked again at click time, since the button may outlive this component.
    engine::Ref<HintPopupJob> self(this);
    if (_closeButton)
        _closeButton->onClick.addListener([self] {
            if (self && self->_popup) self->_popup->Hide(false);
        });
}

void HintPopupJob::onJobComplete(std::function<void()> done) {
    Vexlo::PopupManager* popups = Vexlo::PopupManager::instance();
    if (!popups) {
        engine::Log::warning("[HintPopupJob::onJobComplete] No popup manager: the hint '" + _popupId + "' is not shown.");
        // Without this call the next scheduled action would wait for a popup that never opens.
        done();
        return;
    }
    popups->Show(_popupId, {}, [done](bool, const Vexlo::PopupValues&) { done(); });
}

ENGINE_REFLECT_DEFINE(HintPopupJob)
