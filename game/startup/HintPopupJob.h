#pragma once
// A scheduled action the player sees: opens the popup registered under `_popupId` and lets the
// next scheduled action run once the player has closed it.

#include <functional>
#include <string>

#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/Controls.h"
#include "scheduling/Job.h"
#include "ui/popup/Popup.h"

class HintPopupJob : public engine::Component, public Vexlo::IJobListener {
public:
    std::string _popupId = "hint";
    /// Closes the popup.
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<Vexlo::Popup> _popup;

    void awake() override;
    void onJobComplete(std::function<void()> done) override;

    ENGINE_REFLECT(HintPopupJob, "HintPopupJob", engine::Component, _popupId, _closeButton, _popup)
};
