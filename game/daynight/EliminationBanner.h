#pragma once
// The banner at a night's end: "3 eliminated" when the elimination removes bots from the field.
// It pops in (scale, out-back), stays a moment and hides again; an elimination that removes
// nobody shows nothing. The text comes from the language tables ("{0} eliminated").

#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/daynight/NightController.h"

class EliminationBanner : public engine::Component {
public:
    static constexpr const char* kTextKey = "{0} eliminated";
    static constexpr float kPopSeconds = 0.35f;

    engine::Ref<NightController> _nightController;
    /// The banner shown and hidden; the text lies in it.
    engine::Ref<engine::SceneObject> _banner;
    engine::Ref<engine::Text> _text;
    /// Seconds the banner stays up.
    float _showSeconds = 2.2f;

    void start() override;
    void update() override;

    /// The banner's text for `count` bots, in the current language.
    [[nodiscard]] static std::string textFor(int count);
    [[nodiscard]] bool showing() const { return _banner && _banner->activeSelf(); }

private:
    int _roundsSeen = 0;
    float _shownFor = 0.0f;

public:
    ENGINE_REFLECT(EliminationBanner, "EliminationBanner", engine::Component, _nightController, _banner, _text,
                   _showSeconds)
};
