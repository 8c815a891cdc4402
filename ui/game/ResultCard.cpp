/*
 * Fills the result texts in response to level events. The constructor records the handlers, and
 * enabling or disabling the component connects or disconnects them. Loading a level writes the
 * level labels; failing one counts the remaining bots and writes the place.
 */
#include "ui/game/ResultCard.h"

#include "engine/reflect/ReflectDefine.h"

#include <algorithm>
#include <string>

#include "engine/scene/World.h"
#include "game/daynight/NightController.h"
#include "game/daynight/StateController.h"
#include "game/level/LevelManager.h"
#include "game/shared/Events.h"
#include "localization/Localization.h"
#include "ui/game/UIGameMenuCanvas.h"
#include "ui/menu/BaseUIManager.h"

namespace {

// Replaces the first occurrence only. A text without the slot comes back unchanged, so a
// translation may reorder or omit slots.
std::string replaced(std::string text, const std::string& slot, const std::string& value) {
    if (const size_t at = text.find(slot); at != std::string::npos) text.replace(at, slot.size(), value);
    return text;
}

}  // namespace

std::string ResultCard::placeText(int place, int players) {
    return replaced(replaced(Vexlo::Localization::localized(kPlaceKey), "{0}", std::to_string(place)), "{1}",
                    std::to_string(players));
}

ResultCard::ResultCard() {
    _subscriptions.on(Events::LEVEL_LOADED, this, &ResultCard::onLevelLoaded)
        .on(Events::LEVEL_FAILED, this, &ResultCard::onLevelFailed);
}

void ResultCard::onEnable() { _subscriptions.subscribe(*this); }

void ResultCard::onDisable() { _subscriptions.unsubscribe(); }

void ResultCard::onLevelLoaded(engine::Object*, Signal&) {
    const LevelManager* levels = LevelManager::instance();
    const std::string label =
        Vexlo::Localization::localized(UIGameMenuCanvas::kLevelKey) + " " + std::to_string(levels ? levels->level() : 1);
    if (_failureLevelText) _failureLevelText->text = label;
    if (_successLevelText) _successLevelText->text = label;
}

void ResultCard::onLevelFailed(engine::Object*, Signal&) {
    if (!_placeText) return;
    const auto states = engine::World::current().findObjectsOfType<StateController>();
    const auto nights = engine::World::current().findObjectsOfType<NightController>();
    // Without both controllers no place can be worked out, so an old result is cleared instead of
    // left showing.
    if (states.empty() || nights.empty()) {
        _placeText->text.clear();
        return;
    }
    const int players = states.front()->maxEnemy;
    // Three bots still alive put the player fourth.
    const int place = static_cast<int>(nights.front()->livingEnemyCount()) + 1;
    // The total never falls below the place: a maxEnemy of 4 with 4 living bots reads 5 of 5, not
    // 5 of 4.
    _placeText->text = placeText(place, std::max(players, place));
}

ENGINE_REFLECT_DEFINE(ResultCard)
