/*
 * Adds a listener to each control that is set; the listeners pass clicks and the toggle's state on
 * to the panel controller.
 */
#include "game/startup/DevPanelButtons.h"

#include "engine/reflect/ReflectDefine.h"

void DevPanelButtons::awake() {
    // The listeners capture this copy, not the component, so they do not depend on its lifetime;
    // each checks the controller when it runs.
    const engine::Ref<Vexlo::ControlPanelController> controller = _controller;
    if (_levelUp) _levelUp->onClick.addListener([controller] {
        if (controller) controller->increaseLevel(1);
    });
    if (_resetSave) _resetSave->onClick.addListener([controller] {
        if (controller) controller->resetSave();
    });
    if (_reload) _reload->onClick.addListener([controller] {
        if (controller) controller->hidePanel();
    });
    if (_skipAds) _skipAds->onValueChanged.addListener([controller](bool on) {
        if (controller) controller->setSkipAds(on);
    });
}

ENGINE_REFLECT_DEFINE(DevPanelButtons)
