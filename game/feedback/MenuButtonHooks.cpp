/*
 * A single flag, _buttonsDirty, joins the two halves of the work: level events and a scan for new
 * components raise it, and the hooking pass in lateUpdate lowers it and adds a click listener to
 * each button not yet in _hookedButtons. The flag starts raised, so the first pass hooks the
 * buttons already present.
 */
#include "game/feedback/MenuButtonHooks.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/ui/Controls.h"
#include "game/feedback/GameFeedback.h"
#include "game/shared/Events.h"

namespace game {

MenuButtonHooks::MenuButtonHooks() {
    _subscriptions.on(Events::LEVEL_LOADED, this, &MenuButtonHooks::onLevelChange)
        .on(Events::LEVEL_COMPLETED, this, &MenuButtonHooks::onLevelChange)
        .on(Events::LEVEL_FAILED, this, &MenuButtonHooks::onLevelChange);
}

void MenuButtonHooks::onEnable() { _subscriptions.subscribe(*this); }

void MenuButtonHooks::onDisable() { _subscriptions.unsubscribe(); }

void MenuButtonHooks::onLevelChange(engine::Object*, Vexlo::Event<engine::Object*>&) { _buttonsDirty = true; }

void MenuButtonHooks::lateUpdate() {
    // Scanning first lets a button found this frame be hooked in the same frame.
    noticeNewButtons();
    if (_buttonsDirty) hookButtons();
}

void MenuButtonHooks::noticeNewButtons() {
    engine::World& world = engine::World::current();
    // Instance ids grow, so only the registry's newest slots, back to the first component
    // already seen, can hold a new button: a frame costs little however large the level is.
    size_t first = world.componentSlotCount();
    while (first > 0) {
        engine::Component* c = world.componentSlot(first - 1);
        // With 40 as the last id seen and slots holding 38, 40, empty and 43, the walk stops at 40
        // and the loop below reads only the empty slot and 43. An empty slot has no id to compare,
        // so it cannot end the walk.
        if (c && c->instanceId() <= _lastSeenId) break;
        --first;
    }
    for (size_t i = first; i < world.componentSlotCount(); ++i) {
        engine::Component* c = world.componentSlot(i);
        if (!c) continue;
        _lastSeenId = std::max(_lastSeenId, c->instanceId());
        if (dynamic_cast<engine::Button*>(c)) _buttonsDirty = true;
    }
}

void MenuButtonHooks::hookButtons() {
    _buttonsDirty = false;
    std::erase_if(_hookedButtons, [](const engine::Ref<engine::Button>& b) { return !b; });
    for (engine::Button* button : engine::World::current().findObjectsOfType<engine::Button>(true)) {
        // A second listener on the same button would play the click twice.
        const bool hooked = std::any_of(_hookedButtons.begin(), _hookedButtons.end(),
                                        [button](const engine::Ref<engine::Button>& b) { return b.get() == button; });
        if (hooked) continue;
        // A static call: it stays harmless whatever outlives whom.
        button->onClick.addListener([] { GameFeedback::buttonClicked(); });
        _hookedButtons.emplace_back(button);
    }
}

}  // namespace game
