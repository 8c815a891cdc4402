#pragma once
// Connects the developer panel's buttons to the panel's operations.

#include "app/devpanel/ControlPanelController.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/Controls.h"

class DevPanelButtons : public engine::Component {
public:
    engine::Ref<Vexlo::ControlPanelController> _controller;
    /// Raises the saved level by one.
    engine::Ref<engine::Button> _levelUp;
    engine::Ref<engine::Button> _resetSave;
    /// Hides the panel and reloads the scene behind the transition.
    engine::Ref<engine::Button> _reload;
    engine::Ref<engine::Toggle> _skipAds;

    void awake() override;

    ENGINE_REFLECT(DevPanelButtons, "DevPanelButtons", engine::Component, _controller, _levelUp, _resetSave, _reload, _skipAds)
};
