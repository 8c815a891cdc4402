#pragma once
// Gives every menu button a click sound. Buttons send no event of their own, so they are looked
// up again whenever a level loads or ends (menus are rebuilt then) and whenever a new button
// appears, and each is hooked once.

#include <vector>

#include "core/Event.h"
#include "core/EventSubscriptions.h"
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
}

namespace game {

class MenuButtonHooks : public engine::Component {
public:
    MenuButtonHooks();
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    void noticeNewButtons();
    void hookButtons();
    void onLevelChange(engine::Object*, Vexlo::Event<engine::Object*>& e);

    int _lastSeenId = 0;
    bool _buttonsDirty = true;
    std::vector<engine::Ref<engine::Button>> _hookedButtons;
    Vexlo::EventSubscriptions _subscriptions;
};

}  // namespace game
