#pragma once
// Interactive controls: buttons, toggles and drop-downs.

#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace engine {

/// Base of controls: the interactable switch and the graphic that shows the control's state.
class Selectable : public Component {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;

    /// Interactable, enabled, active and not in a non-interactable canvas group.
    [[nodiscard]] bool isInteractable() const;

    ENGINE_REFLECT(Selectable, "engine.Selectable", Component, interactable, targetGraphic)
};

/// A button gives way while it is held: it shrinks to pressedScale and its target graphic darkens
/// by pressedTint, easing in and out over pressDuration seconds of real time (menus run while the
/// game is paused). A tap shorter than that still plays the whole dip.
class Button : public Selectable, public IPointerClickHandler, public IPointerDownHandler, public IPointerUpHandler {
public:
    UIEvent<> onClick;
    float pressedScale = 0.94f;
    /// Multiplies the colour's red, green and blue at the deepest point.
    float pressedTint = 0.85f;
    float pressDuration = 0.08f;

    void onPointerClick(PointerEventData& data) override;
    void onPointerDown(PointerEventData& data) override;
    void onPointerUp(PointerEventData& data) override;
    void update() override;
    void onDisable() override;

    /// 0 at rest, 1 fully pressed.
    [[nodiscard]] float pressAmount() const { return _press; }
    /// Moves the press on by `seconds` (update() does it with the frame's real time).
    void advancePress(float seconds);

private:
    void apply();
    void restore();

    bool _held = false;
    /// Set by a release before the dip reached the bottom: it goes on down, then back up.
    bool _finishDip = false;
    float _press = 0.0f;
    Vector3 _restScale{1.0f};
    Color _restColor = Color::white();

public:
    ENGINE_REFLECT(Button, "engine.Button", Selectable, pressedScale, pressedTint, pressDuration)
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    UIEvent<bool> onValueChanged;

    [[nodiscard]] bool isOn() const { return _isOn; }
    /// Notifies onValueChanged when the value changes.
    void setIsOn(bool value);
    void setIsOnWithoutNotify(bool value) { _isOn = value; }

    void onPointerClick(PointerEventData& data) override;

private:
    bool _isOn = true;

public:
    ENGINE_REFLECT(Toggle, "engine.Toggle", Selectable, _isOn)
};

/// A choice among text options. A click opens or closes its list; choosing is `setValue`.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    UIEvent<int> onValueChanged;
    /// The label that shows the chosen option.
    Ref<Text> captionText;

    [[nodiscard]] const std::vector<std::string>& options() const { return _options; }
    void addOptions(const std::vector<std::string>& options);
    void clearOptions();

    [[nodiscard]] int value() const { return _value; }
    /// Clamped to the options; notifies onValueChanged when the value changes and closes the list.
    void setValue(int value);
    void setValueWithoutNotify(int value);
    /// Shows the chosen option's text on the caption.
    void refreshShownValue();

    [[nodiscard]] bool isExpanded() const { return _expanded; }
    void show() { _expanded = true; }
    void hide() { _expanded = false; }

    void onPointerClick(PointerEventData& data) override;

private:
    [[nodiscard]] int clampValue(int value) const;
    std::vector<std::string> _options;
    int _value = 0;
    bool _expanded = false;

public:
    ENGINE_REFLECT(Dropdown, "engine.Dropdown", Selectable, captionText, _options, _value)
};

}  // namespace engine
