#pragma once
// The texts of the result cards: the level played, and after a loss how far the player got
// ("Place 4 of 12": the bots still standing plus the player, of everyone who started). The
// in-game screen shows and hides the cards themselves.

#include "core/Event.h"
#include "core/EventSubscriptions.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

class ResultCard : public engine::Component {
public:
    static constexpr const char* kPlaceKey = "Place {0} of {1}";

    /// The level labels of the two cards.
    engine::Ref<engine::Text> _failureLevelText;
    engine::Ref<engine::Text> _successLevelText;
    engine::Ref<engine::Text> _placeText;

    ResultCard();
    void onEnable() override;
    void onDisable() override;

    /// "Place {place} of {players}" in the current language.
    [[nodiscard]] static std::string placeText(int place, int players);

private:
    using Signal = Vexlo::Event<engine::Object*>;
    void onLevelLoaded(engine::Object* sender, Signal& e);
    void onLevelFailed(engine::Object* sender, Signal& e);

    Vexlo::EventSubscriptions _subscriptions;

public:
    ENGINE_REFLECT(ResultCard, "ResultCard", engine::Component, _failureLevelText, _successLevelText, _placeText)
};
